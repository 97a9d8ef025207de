#!/usr/bin/env python3
"""Writes the stage plays under tests/scenarios/stages/ from docs/stages-report.md.

Each stage is played by the bot on seeds 1 and 2 and must be won inside the time limit with at
least a floor of balls scored: half its design band, or 60 % of the fewest the report saw where
the stage falls short of that. World0a-World0c are also played with no input on three seeds and
must be won: a new player's first minute cannot end on the out-of-balls popup.

    tools/stagegen/floors.py
"""
import os
import re

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
TESTS = os.path.join(ROOT, "tests", "scenarios", "stages")


def band(path):
    if path.startswith("Boss"):
        return 3000 if int(path[4:]) >= 15 else 1000
    d = int(re.match(r"World(\d+)", path).group(1))
    return 20 if d <= 2 else 60 if d <= 8 else 150


def main():
    mins = {}
    with open(os.path.join(ROOT, "docs", "stages-report.md")) as f:
        for line in f:
            cells = [c.strip() for c in line.strip().strip("|").split("|")]
            if cells and re.match(r"(World\d+[abc]|Boss\d+)$", cells[0]):
                mins[cells[0]] = int(cells[2])
    for seed in (1, 2):
        os.makedirs(os.path.join(TESTS, f"seed{seed}"), exist_ok=True)
        for path, fewest in mins.items():
            floor = max(1, min(band(path) // 2, int(fewest * 0.6)))
            with open(os.path.join(TESTS, f"seed{seed}", path + ".plk"), "w") as f:
                f.write(f"# The bot wins {path} on seed {seed} in under 90 simulated seconds and pours at least {floor} "
                        "balls into the goal\n# (half its design band, or less where the stage falls short of the band; "
                        "a fresh process per play).\n"
                        f"click consentPlay\nwait 1 frame\nautoplay on\nstage {path} {seed}\n"
                        "wait until play.result != \"playing\" within 95s\n"
                        "expect play.result == \"won\"\nexpect play.seconds < 90\n"
                        f"expect play.scored >= {floor}\n")
    os.makedirs(os.path.join(TESTS, "unsteered"), exist_ok=True)
    for path in ("World0a", "World0b", "World0c"):
        for seed in (1, 2, 3):
            with open(os.path.join(TESTS, "unsteered", f"{path}-{seed}.plk"), "w") as f:
                f.write(f"# A new player's first stages are won without steering: {path} on seed {seed} with no input.\n"
                        f"click consentPlay\nwait 1 frame\nautoplay off\nstage {path} {seed}\n"
                        "wait until play.result != \"playing\" within 95s\n"
                        "expect play.result == \"won\"\n")


if __name__ == "__main__":
    main()
