#!/usr/bin/env python3
"""Plays chosen stages headless with the bot and with no input and prints one line per stage.

A quick loop for stage design; `./dev stages` writes the full report.

    tools/stage_plays.py World3a World3b Boss7 [--seeds 3] [--jobs 6]
    tools/stage_plays.py 'World1*'          # shell-style patterns over the shipped stages
"""
import argparse
import concurrent.futures
import fnmatch
import json
import os
import subprocess
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
GAME = os.path.join(ROOT, "build", "plinkra")
LIMIT = 90

SCRIPT = """click consentPlay
wait 1 frame
autoplay {mode}
stage {path} {seed}
wait until play.result != "playing" within {within}s
dump {dump}
"""


def all_stages():
    names = [f"World{d}{l}" for d in range(18) for l in "abc"]
    return names + [f"Boss{b}" for b in range(20)]


def play(work, path, bot, seed):
    name = f"{path}-{'bot' if bot else 'none'}-{seed}"
    script, dump = os.path.join(work, name + ".plk"), os.path.join(work, name + ".json")
    with open(script, "w") as f:
        f.write(SCRIPT.format(mode="on" if bot else "off", path=path, seed=seed, within=LIMIT + 5, dump=dump))
    subprocess.run([GAME, "--headless", "--fresh", "--data-dir", os.path.join(work, name), "--seed", str(seed),
                    "--script", script], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        with open(dump) as f:
            return json.load(f)["play"]
    except (OSError, ValueError, KeyError):
        return {"result": "failed", "scored": 0, "peak": 0, "seconds": 0}


def median(values):
    values = sorted(values)
    return values[len(values) // 2] if values else 0


def line(path, bot, none):
    def cell(plays):
        res = "".join(p["result"][0] for p in plays)
        won = [p["seconds"] for p in plays if p["result"] == "won"]
        return (f"{median([p['scored'] for p in plays]):5d} (min {min(p['scored'] for p in plays):4d}) "
                f"peak {max(p['peak'] for p in plays):4d} {median(won):5.1f}s {res}")
    p95 = max(p.get("frameP95Ms", 0) for p in bot + none)
    b, n = median([p["scored"] for p in bot]), median([p["scored"] for p in none])
    ratio = b / max(1, n)
    # How many times faster than real time the harness played the bot's plays: 1/60 s a frame
    # over the frame's mean wall time (physics and logic).
    means = [p["frameMeanMs"] for p in bot if p.get("frameMeanMs", 0) > 0]
    speed = 1000.0 / 60.0 / (sum(means) / len(means)) if means else 0
    return f"{path:9s} bot {cell(bot)} | none {cell(none)} | x{ratio:4.1f} p95 {p95:5.2f}ms harness {speed:4.0f}x"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("stages", nargs="+")
    ap.add_argument("--seeds", type=int, default=3)
    ap.add_argument("--jobs", type=int, default=6)
    ap.add_argument("--bot-only", action="store_true")
    a = ap.parse_args()
    paths = [p for pat in a.stages for p in all_stages() if fnmatch.fnmatchcase(p, pat)]
    with tempfile.TemporaryDirectory(prefix="plinkra-plays-") as work:
        jobs = [(p, bot, s) for p in paths for bot in ((True,) if a.bot_only else (True, False))
                for s in range(1, a.seeds + 1)]
        with concurrent.futures.ThreadPoolExecutor(max_workers=min(a.jobs, 6)) as pool:
            results = dict(zip(jobs, pool.map(lambda j: play(work, *j), jobs)))
    for p in paths:
        bot = [results[(p, True, s)] for s in range(1, a.seeds + 1)]
        none = [results[(p, False, s)] for s in range(1, a.seeds + 1)] if not a.bot_only else bot
        print(line(p, bot, none), flush=True)


if __name__ == "__main__":
    main()
