#!/usr/bin/env python3
"""A long session headless: the bot plays level after level, screens and popups included.

    soak.py [--exe build/plinkra] [--levels 24] [--relaunch-after 12] [--seed 1] [--out DIR]
            [--lose-every 5] [--check] [--markdown]

The run is two processes of `plinkra --headless --script` over one data folder. The first starts
fresh, accepts the consent popup, turns on `autoplay all` and plays up to the relaunch level; it
quits there as a player closing the game would. The second starts from what the first saved: its
script checks first that the save record is exactly what the first process held at its end, and
that the same stage is built; then it plays on to the last level. Every `--lose-every`-th level
loses its first stage's balls once (`balls lose`), so that the out-of-balls popup comes up.

At the start of every level (its first ball in play) the script dumps the state; the tool reads
from each dump the live scene objects, physics bodies and colliders, tweens and scheduled calls,
the resident memory, and the frame times of the level just played. It prints one row a level
and a summary; with --check it exits 1 on a stuck state (a wait that timed out), a save record
that did not survive, a warning or error in the logs, a sanitizer report (a build with
`./dev build --sanitize` run with ASAN_OPTIONS=detect_leaks=1 reports leaks at each exit), or
counts that grow from level to level. Each process's standard error is kept beside its script.
"""
import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import time

# A stuck state: no level may take longer than this, in seconds of frames (ads included).
LEVEL_LIMIT_S = 300
# Save members that a relaunch may change by design.
RELAUNCH_MAY_CHANGE = {"secondsPlayedGame"}
# Growth allowed from the early levels to the late ones at the same kind of level start: stages
# differ a little in size and a popup may be popping in (tweens), so counts are compared with a
# margin; a leak of a few objects a level over a long run exceeds it. The heap in use, not the
# resident set, is judged: the allocator keeps the pages of a peak resident. The heap itself keeps
# the capacity of the tables a peak filled (a gate's shower of balls, each carrying every skin's
# model, can put 100,000 objects alive at once, and the physics engine keeps room for the most
# contacts of one step), so it is compared only between level starts with the same peaks so far.
# Stages differ in their pieces too: a board with a field of pegs has some 40 more colliders than
# one without, so colliders get that much room between two stages of the same kind.
GROWTH_MARGIN = {"objects": 40, "bodies": 4, "colliders": 48, "tweens": 40, "scheduled": 12}
# The log and the services' records (ads, analytics and attribution journals, haptics) grow by
# about 40 KiB a level until their caps (4,000 log lines and ad records, 20,000 journal lines):
# the heap may grow that much a level, and a leak of a stage's worth a level exceeds it.
HEAP_MARGIN_KIB = 768
HEAP_MARGIN_KIB_PER_LEVEL = 64


def level_lines(first, last, lose_every, dump_dir, tag):
    """The script lines that play levels first..last and dump at the start of each next level."""
    lines = []
    for n in range(first, last + 1):
        if lose_every and n % lose_every == 0:
            lines += [f"echo level {n}: the first stage's balls are lost once",
                      "balls lose"]
        lines += [f"echo level {n}",
                  f"wait until screens.levelComplete == true within {LEVEL_LIMIT_S}s",
                  "wait until screens.levelComplete == false within 120s",
                  "wait until core.ballsInPlay > 0 within 120s",
                  f"dump {os.path.join(dump_dir, f'{tag}-{n + 1:03d}.json')}",
                  "measure"]
    return lines


def run(exe, script_path, lines, data_dir, seed, fresh):
    with open(script_path, "w") as f:
        f.write("\n".join(lines) + "\n")
    args = [exe, "--headless", "--seed", str(seed), "--data-dir", data_dir, "--script", script_path]
    if fresh:
        args.append("--fresh")
    started = time.monotonic()
    p = subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    with open(script_path[:-len(".plk")] + ".err", "w") as f:
        f.write(p.stderr)
    return p.returncode, p.stderr, time.monotonic() - started


def sanitizer_reports(stderr):
    """The first line of each report of the address, leak or undefined-behaviour sanitizer."""
    return [line.strip() for line in stderr.splitlines()
            if "ERROR: AddressSanitizer" in line or "ERROR: LeakSanitizer" in line or "runtime error:" in line]


def failure_of(stderr):
    for line in stderr.splitlines():
        if line.startswith("plinkra: "):
            return line
    return "exit status without a message"


def script_value(v):
    if isinstance(v, bool):
        return "true" if v else "false"
    if v is None:
        return "null"
    if isinstance(v, (int, float)):
        return repr(v)
    return '"' + str(v).replace("\\", "\\\\").replace('"', '\\"') + '"'


def relaunch_checks(last):
    """Expect lines: the record loaded by the second process is the one the first held."""
    lines = ["echo relaunch: the save record and the stage survive"]
    for name, value in last["save"].items():
        if name in RELAUNCH_MAY_CHANGE:
            continue
        if isinstance(value, list):
            lines.append(f"expect save.{name}# == {len(value)}")
            lines += [f"expect save.{name}[{i}] == {script_value(x)}" for i, x in enumerate(value)]
        else:
            lines.append(f"expect save.{name} == {script_value(value)}")
    lines.append(f"expect core.levelPath == {script_value(last['core']['levelPath'])}")
    return lines


def skins(save):
    return sum(sum(save.get(k) or []) for k in ("basicBalls", "fancyBalls", "rewardBalls", "keyBalls"))


def sample(path, level, process):
    d = json.load(open(path))
    p = d["process"]
    return {
        "level": level, "process": process, "path": d["core"]["levelPath"],
        "boss": bool(d["core"]["stage"] and d["core"]["stage"]["isBoss"]),
        "objects": d["scene"]["objects"], "bodies": p["bodies"], "colliders": p["colliders"],
        "tweens": p["tweens"], "scheduled": p["scheduled"], "rssKiB": p["rssKiB"],
        "peakRssKiB": p["peakRssKiB"], "heapKiB": p["heapKiB"], "peakObjects": p["peakObjects"], "peakContacts": p["peakContacts"], "frames": p["frames"], "gold": d["save"]["gold"],
        "keys": d["save"]["keys"], "skins": skins(d["save"]), "time": d["time"],
        "presses": d["autoplay"]["presses"], "popups": d["backStack"],
    }


def log_problems(data_dir):
    problems = []
    path = os.path.join(data_dir, "plinkra-headless.log")
    if os.path.exists(path):
        for line in open(path, errors="replace"):
            if line.startswith("[warning]") or line.startswith("[error]"):
                problems.append(line.rstrip())
    return problems


def growth(samples):
    """Per count, the rise from the early level starts of each kind to the late ones, per process:
    the median of the last third against that of the first third (the first level left out, it
    fills the caches)."""
    found = []
    for process in (1, 2):
        for boss in (False, True):
            run_of = [s for s in samples if s["process"] == process and s["boss"] == boss and s["level"] > 1]
            if len(run_of) < 2:
                continue
            third = max(1, len(run_of) // 3)
            early, late = run_of[:third], run_of[-third:]
            # A popup popping in at the sample runs tweens and calls of its own: those counts are
            # judged on the samples with no popup open.
            quiet = [s for s in run_of if s["popups"] == 0]
            quiet_third = max(1, len(quiet) // 3)
            for key, margin in GROWTH_MARGIN.items():
                if key in ("tweens", "scheduled"):
                    if len(quiet) < 2:
                        continue
                    early, late = quiet[:quiet_third], quiet[-quiet_third:]
                else:
                    early, late = run_of[:third], run_of[-third:]
                rise = statistics.median(s[key] for s in late) - statistics.median(s[key] for s in early)
                if rise > margin:
                    kind = "boss" if boss else "normal"
                    found.append(f"{key} grew by {rise:g} from levels {early[0]['level']}-{early[-1]['level']} "
                                 f"to levels {late[0]['level']}-{late[-1]['level']} ({kind} level starts, process {process})")
    for process in (1, 2):
        run_of = [s for s in samples if s["process"] == process and s["level"] > 1]
        for peak in sorted({(s["peakObjects"], s["peakContacts"]) for s in run_of}):
            same = [s for s in run_of if (s["peakObjects"], s["peakContacts"]) == peak]
            if len(same) < 2:
                continue
            margin = max(HEAP_MARGIN_KIB, HEAP_MARGIN_KIB_PER_LEVEL * (same[-1]["level"] - same[0]["level"]))
            if same[-1]["heapKiB"] - same[0]["heapKiB"] > margin:
                found.append(f"heap grew by {same[-1]['heapKiB'] - same[0]['heapKiB']} KiB from level "
                             f"{same[0]['level']} to level {same[-1]['level']} with no new peak of objects or contacts "
                             f"(process {process})")
    return found


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--exe", default=os.path.join(os.path.dirname(__file__), "..", "build", "plinkra"))
    ap.add_argument("--levels", type=int, default=24)
    ap.add_argument("--relaunch-after", type=int, default=None, help="levels played before the relaunch")
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--lose-every", type=int, default=5)
    ap.add_argument("--out", default="soak-run")
    ap.add_argument("--check", action="store_true", help="exit 1 on a stuck state, a lost save, log warnings or growth")
    ap.add_argument("--markdown", action="store_true", help="also print the figures as Markdown")
    a = ap.parse_args()
    relaunch = a.relaunch_after if a.relaunch_after is not None else a.levels // 2
    out = os.path.abspath(a.out)
    shutil.rmtree(out, ignore_errors=True)
    data, dumps = os.path.join(out, "data"), os.path.join(out, "dumps")
    os.makedirs(data)
    os.makedirs(dumps)
    exe = os.path.abspath(a.exe)

    first = ["click consentPlay", "autoplay all", "wait until core.ballsInPlay > 0 within 30s",
             f"dump {os.path.join(dumps, 'p1-001.json')}", "measure"]
    first += level_lines(1, relaunch, a.lose_every, dumps, "p1")
    first.append("quit")
    rc1, err1, wall1 = run(exe, os.path.join(out, "first.plk"), first, data, a.seed, True)
    problems = []
    if rc1 != 0:
        problems.append("first process: " + failure_of(err1))
    problems += ["first process: " + r for r in sanitizer_reports(err1)]
    samples = []
    for n in range(1, relaunch + 2):
        path = os.path.join(dumps, f"p1-{n:03d}.json")
        if os.path.exists(path):
            samples.append(sample(path, n, 1))
    last_path = os.path.join(dumps, f"p1-{relaunch + 1:03d}.json")

    wall2 = 0
    if rc1 == 0 and os.path.exists(last_path):
        last = json.load(open(last_path))
        second = ["wait until core.isLoaded == true within 30s"] + relaunch_checks(last)
        second += ["autoplay all", "wait until core.ballsInPlay > 0 within 30s",
                   f"dump {os.path.join(dumps, f'p2-{relaunch + 1:03d}.json')}", "measure"]
        second += level_lines(relaunch + 1, a.levels, a.lose_every, dumps, "p2")
        rc2, err2, wall2 = run(exe, os.path.join(out, "second.plk"), second, data, a.seed + 1, False)
        if rc2 != 0:
            problems.append("second process: " + failure_of(err2))
        problems += ["second process: " + r for r in sanitizer_reports(err2)]
        for n in range(relaunch + 1, a.levels + 2):
            path = os.path.join(dumps, f"p2-{n:03d}.json")
            if os.path.exists(path):
                samples.append(sample(path, n, 2))

    # A level's frames are measured up to the next level's start: shift them back one row.
    by_key = {(s["process"], s["level"]): s for s in samples}
    for s in samples:
        nxt = by_key.get((s["process"], s["level"] + 1))
        s["levelFrames"] = nxt["frames"] if nxt else None

    print(f"{'level':>5} {'proc':>4} {'stage':<8} {'objects':>7} {'bodies':>6} {'colliders':>9} {'tweens':>6} "
          f"{'sched':>5} {'RSS MiB':>8} {'heap MiB':>8} {'peak obj':>8} {'gold':>6} {'keys':>4} {'skins':>5} {'frames':>6} {'median ms':>9} {'p95 ms':>7} {'max ms':>7}")
    for s in samples:
        f = s["levelFrames"]
        fr = (f"{f['count']:>6} {f['medianMs']:>9.3f} {f['p95Ms']:>7.3f} {f['maxMs']:>7.1f}" if f else "")
        print(f"{s['level']:>5} {s['process']:>4} {s['path']:<8} {s['objects']:>7} {s['bodies']:>6} {s['colliders']:>9} "
              f"{s['tweens']:>6} {s['scheduled']:>5} {s['rssKiB'] / 1024:>8.1f} {s['heapKiB'] / 1024:>8.1f} {s['peakObjects']:>8} {s['gold']:>6} {s['keys']:>4} "
              f"{s['skins']:>5} {fr}")

    problems += growth(samples)
    warnings = log_problems(data)
    problems += ["log: " + w for w in warnings[:20]]
    if len(warnings) > 20:
        problems.append(f"log: {len(warnings) - 20} more warnings or errors")
    played = max((s["level"] for s in samples), default=1) - 1
    medians = [s["levelFrames"]["medianMs"] for s in samples if s["levelFrames"]]
    print(f"\nlevels played: {played} of {a.levels} (relaunch after {relaunch}); wall {wall1 + wall2:.1f} s; "
          f"median of the level frame medians {statistics.median(medians) if medians else 0:.3f} ms")
    if a.markdown:
        print_markdown(samples)
    for p in problems:
        print("PROBLEM: " + p)
    if a.check and (problems or played < a.levels):
        return 1
    return 0


def print_markdown(samples):
    print("\n| level | process | stage | objects | bodies | colliders | RSS MiB | frame median ms | p95 ms |")
    print("|---|---|---|---|---|---|---|---|---|")
    for s in samples:
        f = s["levelFrames"]
        print(f"| {s['level']} | {s['process']} | {s['path']} | {s['objects']} | {s['bodies']} | {s['colliders']} | "
              f"{s['rssKiB'] / 1024:.1f} | {f['medianMs']:.3f} | {f['p95Ms']:.3f} |" if f else
              f"| {s['level']} | {s['process']} | {s['path']} | {s['objects']} | {s['bodies']} | {s['colliders']} | "
              f"{s['rssKiB'] / 1024:.1f} | - | - |")


if __name__ == "__main__":
    sys.exit(main())
