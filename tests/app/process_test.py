#!/usr/bin/env python3
"""The game as a process: its options, the signals that end it, and what --fresh removes.

Usage: process_test.py --exe build/plinkra
Exits 1 naming the check that failed.
"""
import argparse
import os
import signal
import subprocess
import sys
import tempfile
import time

failures = []


def check(ok, what):
    print(("ok   " if ok else "FAIL ") + what)
    if not ok:
        failures.append(what)


def run(exe, *args, timeout=120):
    try:
        return subprocess.run([exe, *args], capture_output=True, text=True, timeout=timeout)
    except subprocess.TimeoutExpired as e:  # the process was killed: no status
        text = lambda b: b.decode(errors="replace") if isinstance(b, bytes) else (b or "")
        return subprocess.CompletedProcess(e.cmd, None, text(e.stdout), text(e.stderr))


def options(exe):
    for bad, name in ((["--frsh"], "--frsh"), (["--bogus-flag"], "--bogus-flag"), (["--data-dr", "/tmp/x"], "--data-dr"),
                      (["--headless", "-x"], "-x")):
        r = run(exe, "--headless", *bad, timeout=10)  # headless: a game started by mistake ends
        check(r.returncode == 2, f"{name}: exit status 2 (got {r.returncode})")
        check(f"unknown option {name}" in r.stderr and "usage: plinkra" in r.stderr,
              f"{name}: the option and the usage on standard error")
        check(r.stdout == "", f"{name}: nothing on standard output")
    r = run(exe, "--help")
    check(r.returncode == 0 and r.stdout.startswith("usage: plinkra") and r.stderr == "",
          "--help: the usage on standard output, status 0")
    r = run(exe, "--data-dir")
    check(r.returncode == 2 and "--data-dir needs a value" in r.stderr, "--data-dir without a folder: status 2")


def fresh(exe, root):
    data = os.path.join(root, "fresh")
    os.makedirs(os.path.join(data, "mine"))
    theirs = ["notes.txt", "prefs.txt.bak", "mine/keep.txt"]
    ours = ["prefs.txt", "plinkra-headless.log", "coresaverRawFinal3.gd", "coresaverRawFinal3.gd.tmp.123",
            "coresaverRawFinal3.gd.unreadable-20240101T000000Z", "analytics_events.jsonl"]
    for name in theirs + ours:
        with open(os.path.join(data, name), "w") as f:
            f.write("not a save\n")
    r = run(exe, "--headless", "--fresh", "--seconds", "1", "--data-dir", data)
    check(r.returncode == 0, f"--fresh run ends with status 0 (got {r.returncode}: {r.stderr[-300:]})")
    for name in theirs:
        check(os.path.exists(os.path.join(data, name)), f"--fresh keeps {name}")
    left = sorted(os.listdir(data))
    check(not any(".unreadable-" in n or ".tmp." in n for n in left),
          f"--fresh removed the game's own files, the garbage save among them (left: {left})")


def signals(exe, root):
    script = os.path.join(root, "hold.plk")
    with open(script, "w") as f:
        f.write("click consentPlay\nwait 2s\ngive gold 777\necho ready\nwait 100000s\n")
    for sig in (signal.SIGTERM, signal.SIGINT):
        data = os.path.join(root, "signal-" + sig.name)
        p = subprocess.Popen([exe, "--headless", "--fresh", "--data-dir", data, "--script", script],
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        line = p.stdout.readline()
        check(line.strip() == "ready", f"{sig.name}: the game reached its long wait")
        start = time.monotonic()
        p.send_signal(sig)
        try:
            p.wait(timeout=10)
        except subprocess.TimeoutExpired:
            p.kill()
            p.wait()
        took = time.monotonic() - start
        print(f"     {sig.name}: ended {took:.2f} s after the signal")
        check(p.returncode == 128 + sig.value, f"{sig.name}: status {128 + sig.value} (got {p.returncode})")
        verify = os.path.join(root, "verify.plk")
        with open(verify, "w") as f:
            f.write("expect save.gold == 777\nexpect save.gdprPassed == 1\n")
        r = run(exe, "--headless", "--data-dir", data, "--script", verify)
        check(r.returncode == 0, f"{sig.name}: the gold given before the signal was saved ({r.stderr.strip()[-200:]})")


def signal_during_launch(exe, root, settings):
    # The launch waits for a configuration service that never answers: a signal still ends it.
    answers = os.path.join(root, "silent.json")
    with open(answers, "w") as f:
        f.write('{"answers": [{"path": "/nbappfirsttime", "silent": true}, {"path": "/nbappeverytime", "silent": true}]}')
    data = os.path.join(root, "signal-launch")
    p = subprocess.Popen([exe, "--headless", "--fresh", "--data-dir", data, "--seconds", "100000",
                          "--nbsdk-settings", settings, "--config-answers", answers],
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(1.5)
    start = time.monotonic()
    p.send_signal(signal.SIGTERM)
    try:
        p.wait(timeout=10)
    except subprocess.TimeoutExpired:
        p.kill()
        p.wait()
    print(f"     SIGTERM in the launch's wait: ended {time.monotonic() - start:.2f} s after the signal")
    check(p.returncode == 128 + signal.SIGTERM.value,
          f"SIGTERM while the launch waits for the configuration service: status 143 (got {p.returncode})")


def dev_script(root):
    """./dev: its usage and verbs, and `run` building only the game (cmake and dpkg-query stubbed)."""
    repo = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    copy = os.path.join(root, "checkout")
    stubs = os.path.join(root, "stubs")
    os.makedirs(os.path.join(copy, "build"))
    os.makedirs(stubs)
    with open(os.path.join(repo, "dev")) as f, open(os.path.join(copy, "dev"), "w") as g:
        g.write(f.read())
    scripts = {
        os.path.join(copy, "build", "plinkra"): "#!/bin/sh\necho 'usage: plinkra'\n",
        os.path.join(stubs, "cmake"): '#!/bin/sh\necho "$*" >> "$CMAKE_LOG"\n',
        os.path.join(stubs, "dpkg-query"): "#!/bin/sh\necho 'install ok installed'\n",
    }
    for path, text in scripts.items():
        with open(path, "w") as f:
            f.write(text)
    for path in [os.path.join(copy, "dev"), *scripts]:
        os.chmod(path, 0o755)
    log = os.path.join(root, "cmake.log")
    env = dict(os.environ, PATH=stubs + os.pathsep + os.environ["PATH"], CMAKE_LOG=log)
    env.pop("PLINKRA_WERROR", None)
    dev = lambda *a: subprocess.run(["bash", os.path.join(copy, "dev"), *a], capture_output=True, text=True,
                                    env=env, timeout=60)
    r = dev("--help")
    check(r.returncode == 0 and "./dev run" in r.stdout and r.stderr == "", "./dev --help: the usage on standard output")
    r = dev("nosuchverb")
    check(r.returncode == 2 and "unknown verb 'nosuchverb'" in r.stderr and r.stdout == "",
          "./dev nosuchverb: status 2, the usage on standard error")
    r = dev("run", "--help")
    builds = [line for line in open(log).read().splitlines() if line.startswith("--build")] if os.path.exists(log) else []
    check(r.returncode == 0 and r.stdout.startswith("usage: plinkra"), "./dev run starts the game it built")
    check(len(builds) == 1 and builds[0].split().count("--target") == 1 and builds[0].endswith("--target plinkra"),
          f"./dev run builds the game alone, not the tests and benchmarks ({builds})")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--exe", required=True)
    ap.add_argument("--settings", required=True, help="the configuration service's settings fixture")
    args = ap.parse_args()
    exe = args.exe
    with tempfile.TemporaryDirectory(prefix="plinkra-process-") as root:
        options(exe)
        dev_script(root)
        fresh(exe, root)
        signals(exe, root)
        signal_during_launch(exe, root, args.settings)
    if failures:
        print(f"{len(failures)} check(s) failed")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
