// The page in headless Chromium, played by touch alone as a phone would:
//   node tests/web/page-test.cjs BUILD_WEB_DIR [--shot FILE] [--figures FILE]
// It serves the build on 127.0.0.1, waits for the consent popup, taps "Accept and Play", drags
// to steer until a ball scores, reloads and finds the save, taps with a touch and its mouse copy,
// reloads and closes in play, then launches against a local configuration service with and
// without CORS headers, and last checks the sound in a browser with its usual autoplay rule.
// Needs NODE_PATH to reach playwright-core
// (./dev test sets it) and Debian's chromium on PATH. Ends with "web: N passed, M failed".
'use strict';
const { chromium } = require('playwright-core');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const { spawn } = require('node:child_process');
const path = require('node:path');

const root = process.argv[2];
const argAfter = (flag) => { const i = process.argv.indexOf(flag); return i > 0 ? process.argv[i + 1] : null; };
const shotFile = argAfter('--shot');
const figuresFile = argAfter('--figures');
const kPhone = { width: 390, height: 844 };  // CSS pixels, a common phone held upright

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };
function serve(folder) {
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://page').pathname);
    const file = path.join(path.resolve(folder), name === '/' ? 'index.html' : name);
    if (!file.startsWith(path.resolve(folder))) { res.writeHead(403); res.end(); return; }
    fs.readFile(file, (err, data) => {
      if (err) { res.writeHead(404); res.end(); return; }
      res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                           'Cache-Control': 'no-cache' });
      res.end(data);
    });
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

function findOnPath(name) {
  for (const dir of (process.env.PATH || '').split(':')) {
    const file = path.join(dir, name);
    try { fs.accessSync(file, fs.constants.X_OK); return file; } catch (e) { /* not here */ }
  }
  throw new Error(name + ' is not on PATH');
}

const chromiumPath = () => process.env.CHROMIUM || findOnPath('chromium');
const browserArgs = ['--headless', '--disable-gpu', '--enable-unsafe-swiftshader', '--disable-quic', '--no-first-run',
                     '--disable-background-networking', '--disable-component-update', '--disable-sync',
                     ...(process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [])];
const kPhoneContext = { viewport: kPhone, deviceScaleFactor: 2, hasTouch: true, isMobile: true };

let passed = 0, failed = 0;
function check(name, ok, detail) {
  if (ok) { passed++; console.log(`  ok   ${name}`); }
  else { failed++; console.log(`  FAIL ${name}${detail ? ': ' + detail : ''}`); }
}

const dump = (page) => page.evaluate(() => window.plinkra.dump());
// Waits until `test(dump)` holds, polling the dump; returns it, or null on the deadline.
async function waitDump(page, test, seconds) {
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    const ready = await page.evaluate(() => !!(window.plinkra && window.plinkra.ready));
    if (ready) {
      const d = await dump(page);
      if (test(d)) return d;
    }
    await page.waitForTimeout(50);
  }
  return null;
}
// Reference space (1080 x 1920, origin top-left) to CSS pixels of the page.
const toPage = (x, y) => ({ x: x * kPhone.width / 1080, y: y * kPhone.height / 1920 });
const button = (d, command) => (d.buttons || []).find((b) => b.command === command && b.reachable);
// One finger down and up at a point of the page, through the protocol as a phone's touch screen.
const touchPoint = (p) => [{ x: p.x, y: p.y, id: 1, radiusX: 4, radiusY: 4, force: 1 }];
async function touchTap(cdp, p) {
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: touchPoint(p) });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

// The local stand-in for the service (tools/config_server.py) and a page launched against it.
// With the CORS header for the page's origin the answers come through; without it the browser
// hides them, and the launch counts as offline after its three tries.
async function launchAgainstService(context, pageUrl, allowOrigin) {
  const repo = path.resolve(__dirname, '../..');
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'plinkra-config-'));
  fs.writeFileSync(path.join(dir, 'plan.json'), JSON.stringify({
    '/nbappfirsttime': { fixture: 'first_time.json' }, '/nbappeverytime': { fixture: 'every_time.json' } }));
  const args = [path.join(repo, 'tools/config_server.py'), '--dir', dir,
                '--fixtures', path.join(repo, 'tests/remoteconfig/fixtures'), '--timeout', '60'];
  if (allowOrigin) args.push('--allow-origin', new URL(pageUrl).origin);
  const service = spawn('python3', args, { stdio: ['ignore', 'pipe', 'inherit'] });
  try {
    const port = await new Promise((resolve, reject) => {
      service.stdout.on('data', (d) => { const m = /PORT (\d+)/.exec(String(d)); if (m) resolve(m[1]); });
      service.on('exit', () => reject(new Error('the configuration stand-in did not start')));
    });
    const page = await context.newPage();
    await page.goto(`${pageUrl}?config-host=127.0.0.1:${port}`);
    const d = await waitDump(page, (x) => x.tuning && x.core && x.core.isLoaded, 30);
    const requests = fs.readFileSync(path.join(dir, 'requests.jsonl'), 'utf8').trim().split('\n').filter(Boolean)
      .map((line) => JSON.parse(line).path);
    await page.close();
    return { dump: d, requests: requests.join(' ') };
  } finally {
    service.kill();
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

async function configurationService(context, pageUrl) {
  // The first page ran with no service, so this launch is the first to reach one: both requests.
  const open = await launchAgainstService(context, pageUrl, true);
  check('the launch asks the service through fetch', open.requests === '/nbappfirsttime /nbappeverytime', open.requests);
  const d = open.dump;
  check('its answers are in force', !!d && d.tuning.variables.I_NEW_BALL_COST === 1200 && d.tuning.COHORT_ID === 888007042,
        d ? JSON.stringify([d.tuning.variables.I_NEW_BALL_COST, d.tuning.COHORT_ID]) : 'no dump');
  // The next launch, from a service that sends no CORS header: three tries, then offline, with
  // the stored first-time id kept.
  const closed = await launchAgainstService(context, pageUrl, false);
  check('without CORS headers the launch tries three times and goes on offline',
        closed.requests === '/nbappeverytime /nbappeverytime /nbappeverytime' && !!closed.dump &&
        closed.dump.tuning.COHORT_ID === 888000042,
        JSON.stringify([closed.requests, closed.dump && closed.dump.tuning.COHORT_ID]));
}

// The sound in a browser that keeps to its usual autoplay rule: silent until the first gesture
// (on a phone a tap, whose gesture is its end), stopped while the page is hidden. The page is read
// through the protocol's own evaluate: the driver's evaluate would count as a gesture.
async function sound(url) {
  const browser = await chromium.launch({ executablePath: chromiumPath(), headless: true, args: browserArgs });
  try {
    const context = await browser.newContext(kPhoneContext);
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    const read = async (expression) =>
      (await cdp.send('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true })).result.value;
    const until = async (expression, seconds) => {
      for (const end = Date.now() + seconds * 1000; Date.now() < end; await page.waitForTimeout(50))
        if (await read(expression)) return true;
      return false;
    };
    await page.goto(url);
    await until('!!(window.plinkra && window.plinkra.ready && window.plinkra.dump().screens.consent.shown)', 20);
    await page.waitForTimeout(300);  // time for sound to start, were it to start unasked
    const before = await read('window.plinkra.sound()');
    await touchTap(cdp, { x: kPhone.width / 2, y: 40 });  // above the consent popup's buttons
    await until('window.plinkra.sound() === "running"', 5);
    const started = await read('window.plinkra.sound()');
    check('the sound starts at the first tap', before === 'suspended' && started === 'running',
          JSON.stringify({ before, started }));
    // Headless tabs are never hidden, so the page is told as a browser tells it.
    const seen = (state) => read(`Object.defineProperty(document, 'visibilityState', { value: '${state}', configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
      new Promise((resolve) => setTimeout(resolve, 200)).then(() => window.plinkra.sound())`);
    const hidden = await seen('hidden');
    const shown = await seen('visible');
    check('the sound stops while the page is hidden and comes back', hidden === 'suspended' && shown === 'running',
          JSON.stringify({ hidden, shown }));
  } finally {
    await browser.close();
  }
}

(async () => {
  const server = await serve(root);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'plinkra-chromium-'));
  const args = [...browserArgs, '--autoplay-policy=no-user-gesture-required',
                // Only the test's own service on 127.0.0.1 speaks https here, with a certificate of its own.
                '--ignore-certificate-errors'];
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath(), headless: true, args, ...kPhoneContext });
  const figures = {};
  try {
    const page = context.pages()[0] || await context.newPage();
    const errors = [], warnings = [];
    page.on('pageerror', (e) => errors.push(e.message));
    page.on('console', (m) => { if (/^\[(warning|error)\]/.test(m.text())) warnings.push(m.text()); });
    const cdp = await context.newCDPSession(page);

    console.log('web: first start');
    await page.goto(url);
    const consent = await waitDump(page, (d) => d.screens && d.screens.consent.window === 'welcome' && button(d, 'consentPlay'), 20);
    figures.firstInteractiveMs = await page.evaluate(() => performance.now());
    check('the consent popup shows on a first start', !!consent);
    if (!consent) throw new Error('no consent popup');
    // Every font the string tables need ships with the page (the CJK one cut to their characters).
    check('every font is there', !warnings.some((w) => /font/i.test(w)), warnings.join('; '));
    const wrong = await page.evaluate(() => window.plinkra.run('click noSuchButton'));
    check('run() reports a failing line', wrong.ok === false && /noSuchButton/.test(wrong.error), JSON.stringify(wrong));
    // The canvas follows the screen: turned to landscape and back, it is redrawn at the new size.
    const canvasSize = () => page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
    await page.setViewportSize({ width: kPhone.height, height: kPhone.width });
    await page.waitForTimeout(300);
    const turned = await canvasSize();
    await page.setViewportSize(kPhone);
    await page.waitForTimeout(300);
    const upright = await canvasSize();
    check('the canvas follows rotation', turned[0] === kPhone.height * 2 && turned[1] === kPhone.width * 2 &&
          upright[0] === kPhone.width * 2 && upright[1] === kPhone.height * 2, JSON.stringify({ turned, upright }));
    const play = toPage(button(consent, 'consentPlay').x, button(consent, 'consentPlay').y);
    await page.touchscreen.tap(play.x, play.y);
    const loaded = await waitDump(page, (d) => d.core.isLoaded && !d.screens.consent.shown, 10);
    check('tapping "Accept and Play" starts the level', !!loaded);
    if (!loaded) throw new Error('the level did not start');
    check('the consent is in the save', !!loaded.save.gdprPassed);

    console.log('web: steering');
    // A goal ends the stage and the next one starts from 0: the page itself watches the score.
    await page.evaluate(() => {
      window.plinkraScored = false;
      setInterval(() => { if (window.plinkra.dump().gv.score >= 1) window.plinkraScored = true; }, 100);
    });
    const centre = { x: kPhone.width / 2, y: kPhone.height * 0.6 };
    const rotation = async () => { const st = (await dump(page)).core.stage; return st ? st.rotation[2] : null; };
    // One finger out to the side and back while the ball drops: the board turns and comes back
    // level, and the ball goes on to the goal.
    const level = await rotation();
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: touchPoint(centre) });
    for (let i = 1; i <= 5; i++) {
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: touchPoint({ x: centre.x + 8 * i, y: centre.y }) });
      await page.waitForTimeout(30);
    }
    const turnedTo = await rotation();
    for (let i = 4; i >= 0; i--) {
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: touchPoint({ x: centre.x + 8 * i, y: centre.y }) });
      await page.waitForTimeout(30);
    }
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    check('a drag turns the board', level !== null && turnedTo !== null && Math.abs(turnedTo - level) > 0.5,
          JSON.stringify({ level, turnedTo }));
    let scored = false;
    if (shotFile) {  // the ball on its way across the board
      await page.waitForTimeout(700);
      await page.screenshot({ path: shotFile });
    }
    for (const end = Date.now() + 30000; Date.now() < end && !scored; await page.waitForTimeout(100))
      scored = await page.evaluate(() => window.plinkraScored);
    const last = await dump(page);
    check('a ball scores', !!scored, scored ? '' : 'no score within 40 s: ' + JSON.stringify({ balls: last.balls, play: last.play, outOfBalls: last.screens.outOfBalls }));

    console.log('web: reload');
    // The stage plays on to its win (a flood of copies after the first score), so the level's
    // progress is there to keep.
    await waitDump(page, (d) => d.save.rawLevel >= 1, 40);
    const written = (await dump(page)).saveFile.written;
    // The phone goes to another app: the game saves, and the save must reach IndexedDB.
    await page.evaluate(() => Module._plinkra_page_visible(0));
    const saved = await waitDump(page, (d) => d.save.rawLevel >= 1 && d.saveFile.saves === d.saveFile.written &&
                                              d.saveFile.written > written && !d.page.storagePending, 10);
    check('the save reaches IndexedDB', !!saved);
    const before = saved ? saved.save : {};
    await page.reload();
    const back = await waitDump(page, (d) => d.core && d.core.isLoaded, 20);
    check('the reloaded page starts the level without the consent popup', !!back && !back.screens.consent.shown);
    check('the reloaded page has the save',
          !!back && !!back.save.gdprPassed && back.save.rawLevel === before.rawLevel && back.save.gold === before.gold,
          back ? JSON.stringify({ before: [before.rawLevel, before.gold], after: [back.save.rawLevel, back.save.gold] }) : '');

    console.log('web: a tap that the browser copies as mouse events');
    // Some browsers follow a touch with mouse events of their own (mousemove, mousedown, mouseup
    // at the same point): the tap must press once. The settings' language button counts presses.
    await page.evaluate(() => window.plinkra.run('click settings'));
    const settings = await waitDump(page, (d) => button(d, 'language'), 10);
    let current = page;
    if (settings) {
      await page.waitForTimeout(400);  // past the quarter second in which a new button takes no press
      const at = toPage(button(settings, 'language').x, button(settings, 'language').y);
      const cdpBack = await context.newCDPSession(page);
      await touchTap(cdpBack, at);
      for (const type of ['mouseMoved', 'mousePressed', 'mouseReleased'])
        await cdpBack.send('Input.dispatchMouseEvent', { type, x: at.x, y: at.y, button: type === 'mouseMoved' ? 'none' : 'left', clickCount: 1 });
      const from = settings.localizer.language;
      const after = await waitDump(page, (d) => d.localizer.language !== from, 5);
      await page.waitForTimeout(300);
      const settled = (await dump(page)).localizer.language;
      check('a touch and its mouse copy press once', !!after && settled === 'fr' && from === 'eng',
            JSON.stringify({ from, settled }));
      await page.evaluate(() => window.plinkra.run('language eng'));
    } else {
      check('a touch and its mouse copy press once', false, 'the settings window did not open');
    }

    console.log('web: reload and close in play');
    // Closed or reloaded in play, with no trip to the background before, the page keeps what the
    // player had at that moment: here gold that no save has written yet.
    for (const [how, gold] of [['reload', 4321], ['close', 5432]]) {
      const given = await current.evaluate((n) => window.plinkra.run('give gold ' + n), gold);
      if (how === 'reload') {
        await current.reload();
      } else {
        await current.close();
        current = await context.newPage();
        current.on('pageerror', (e) => errors.push(e.message));
        await current.goto(url);
      }
      const again = await waitDump(current, (d) => d.core && d.core.isLoaded, 20);
      check(`a ${how} in play keeps the progress`, given.ok && !!again && again.save.gold === gold,
            JSON.stringify({ given, gold: again && again.save.gold }));
    }
    check('no script errors', errors.length === 0, errors.join('; '));
    if (figuresFile) fs.writeFileSync(figuresFile, JSON.stringify(figures, null, 2) + '\n');

    console.log('web: the configuration service through the browser\'s fetch');
    await configurationService(context, url);

    console.log('web: sound');
    await sound(url);
  } catch (e) {
    check('the page test ran to its end', false, e.message);
  } finally {
    await context.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  console.log(`web: ${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
})();
