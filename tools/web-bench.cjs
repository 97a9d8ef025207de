// The web build's figures for docs/performance.md, from one run on this machine:
//   NODE_PATH=... node tools/web-bench.cjs BUILD_WEB_DIR NATIVE_BENCH [LOADS]
// the download (gzip -9 of each file, with and without the CJK font), the time from navigation
// to the first interactive frame (the consent popup taking taps) over LOADS fresh profiles, and
// the physics benchmark's Game/ODE/Tuned scene at 500 and 2,000 balls in the page against the
// same program natively (medians of Google Benchmark's three repetitions).
'use strict';
const { chromium } = require('playwright-core');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const zlib = require('node:zlib');

const [root, nativeBench, loadsArg] = process.argv.slice(2);
const loads = Number(loadsArg || 5);
const filter = '^Game/ODE/Tuned/(500|2000)/';
const cjk = path.join(root, 'data/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc');

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };
function serve(folder) {
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://page').pathname);
    const file = path.join(folder, name === '/' ? 'index.html' : name);
    fs.readFile(file, (err, data) => {
      if (err) { res.writeHead(404); res.end(); return; }
      res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
      res.end(data);
    });
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}
const gz = (file) => zlib.gzipSync(fs.readFileSync(file), { level: 9 }).length;
const median = (v) => { const s = [...v].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };
const chromiumPath = () => execFileSync('sh', ['-c', 'command -v chromium']).toString().trim();

async function browser() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'plinkra-bench-'));
  const args = ['--headless', '--disable-gpu', '--enable-unsafe-swiftshader', '--disable-quic', '--no-first-run',
                '--disable-background-networking', '--disable-component-update', '--disable-sync'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath(), headless: true, args,
    viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true });
  return { context, close: async () => { await context.close(); fs.rmSync(profile, { recursive: true, force: true }); } };
}

(async () => {
  const server = await serve(root);
  const base = `http://127.0.0.1:${server.address().port}/`;
  const files = ['index.html', 'plinkra.js', 'plinkra.wasm', 'plinkra.data'];
  const sizes = Object.fromEntries(files.map((f) => [f, gz(path.join(root, f))]));
  const total = Object.values(sizes).reduce((a, b) => a + b, 0);
  const cjkGz = fs.existsSync(cjk) ? gz(cjk) : 0;

  const ready = [], interactive = [];
  for (let i = 0; i < loads; i++) {
    const b = await browser();
    const page = b.context.pages()[0] || await b.context.newPage();
    await page.goto(base);
    // The first frame on which the consent popup's button takes a tap.
    const t = await page.evaluate(() => new Promise((resolve) => {
      const poll = setInterval(() => {
        if (!window.plinkra || !window.plinkra.ready) return;
        const d = window.plinkra.dump();
        if ((d.buttons || []).some((x) => x.command === 'consentPlay' && x.reachable)) {
          clearInterval(poll);
          resolve({ ready: window.plinkra.loadedMs, interactive: performance.now() });
        }
      }, 10);
    }));
    ready.push(t.ready);
    interactive.push(t.interactive);
    await b.close();
  }

  const b = await browser();
  const page = b.context.pages()[0] || await b.context.newPage();
  await page.goto(`${base}bench.html?filter=${encodeURIComponent(filter)}`);
  await page.waitForFunction(() => window.benchDone, null, { timeout: 600000, polling: 500 });
  const web = JSON.parse(await page.evaluate(() => window.benchResult));
  await b.close();
  server.close();
  const native = JSON.parse(execFileSync(nativeBench, [`--benchmark_filter=${filter}`, '--benchmark_format=json'],
                                         { maxBuffer: 1 << 26 }).toString());
  const medianOf = (report, n) => report.benchmarks.find((x) => x.run_name.startsWith(`Game/ODE/Tuned/${n}/`) && x.aggregate_name === 'median');

  const kb = (n) => (n / 1024).toFixed(0) + ' KiB';
  console.log('| what | figure |');
  console.log('|---|---|');
  for (const f of files) console.log(`| ${f}, gzip -9 | ${kb(sizes[f])} |`);
  console.log(`| the page in all, gzip -9 | ${kb(total)} (${(total / 1048576).toFixed(2)} MiB) |`);
  console.log(`| of which the cut CJK font | ${kb(cjkGz)}; without it ${kb(total - cjkGz)} (${((total - cjkGz) / 1048576).toFixed(2)} MiB) |`);
  console.log(`| runtime ready (WebAssembly compiled, data unpacked), median of ${loads} | ${median(ready).toFixed(0)} ms |`);
  console.log(`| first interactive frame (consent popup takes taps), median of ${loads} | ${median(interactive).toFixed(0)} ms (all: ${interactive.map((x) => x.toFixed(0)).join(', ')}) |`);
  for (const n of [500, 2000]) {
    const w = medianOf(web, n), x = medianOf(native, n);
    const wm = w.real_time, xm = x.real_time;  // milliseconds a frame (the benchmark's unit)
    console.log(`| physics a frame, Game/ODE/Tuned, ${n} balls: page / native | ${wm.toFixed(2)} ms / ${xm.toFixed(2)} ms = ${(wm / xm).toFixed(2)} |`);
  }
})().catch((e) => { console.error(e); process.exit(1); });
