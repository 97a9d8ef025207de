#!/usr/bin/env python3
"""Writes every stage file under assets/stages/ from the designs in this folder.

    tools/stagegen/stagegen.py              # all 74 stages
    tools/stagegen/stagegen.py World3 Boss7 # only the stages whose names start so
    tools/stagegen/stagegen.py --fit        # all, lowering the last gate where a line makes too many

The colours of each stage (its `world` member) are kept from the file already there, so a
designer's palette survives a regeneration; everything else comes from designs.py and bosses.py.
"""
import json
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from bosses import BOSSES  # noqa: E402
from clearance import clear_gates  # noqa: E402
from common import board, goals  # noqa: E402
import designs  # noqa: E402
from designs import DESIGNS, MOUTH, MOUTH_VALUE, mouth  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
STAGES = os.path.join(ROOT, "assets", "stages")
COLOUR_FIELDS = ("gradientTop", "gradientBottom", "levelBarColor", "confetti")


def colours(name, depth=0):
    """The colour fields of the stage file already there, following `extends`."""
    try:
        with open(os.path.join(STAGES, name + ".json")) as f:
            j = json.load(f)
    except (OSError, ValueError):
        return {}
    out = colours(j["extends"], depth + 1) if "extends" in j and depth < 4 else {}
    out.update({k: v for k, v in j.get("world", {}).items() if k in COLOUR_FIELDS})
    return out


def stage(name, idea, width, length, pieces, boss):
    world = colours(name)
    world["ballStartZ2"] = round(length / 2 - (0.1 if boss else 0.12), 3)
    if boss:
        world["isBoss"] = True
    return {"idea": idea, "world": world, "pieces": [board(width, length)] + pieces + goals(width, length, boss)}


def write(name, st):
    lines = ["{", f'  "idea": {json.dumps(st["idea"])},', f'  "world": {json.dumps(st["world"])},', '  "pieces": [']
    lines.append(",\n".join("    " + json.dumps(p) for p in st["pieces"]))
    lines += ["  ]", "}"]
    with open(os.path.join(STAGES, name + ".json"), "w") as f:
        f.write("\n".join(lines) + "\n")


# Mouth values lowered where the validator found a line of gates making too many balls (filled by
# --fit, kept in mouth_fit.json so a plain run writes the same files).
FIT_FILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "mouth_fit.json")
FIT = json.load(open(FIT_FILE)) if os.path.exists(FIT_FILE) else {}


def with_mouth(name, d, made):
    idea, width, length, pieces = made
    m = mouth(d, length, name)
    if name in FIT:
        m["doubler"]["value"] = FIT[name]
    return idea, width, length, pieces + [m]


def fit():
    """Lowers each mouth until the game's own checks (the stage-file test) pass."""
    tests = os.path.join(ROOT, "build", "plinkra_tests")
    for _ in range(4):
        main([])
        out = subprocess.run([tests, "--gtest_filter=StageFiles.EveryShippedStageLoadsAndValidates"],
                             capture_output=True, text=True).stdout
        over = re.findall(r"(World\w+)\.json: one ball can become (\d+) balls.*at most (\d+)", out)
        if not over:
            return
        for name, n, cap in over:
            d = int(re.match(r"World(\d+)", name).group(1))
            value = FIT.get(name, MOUTH_VALUE.get(name, MOUTH[d][0]))
            FIT[name] = max(2, int(value * int(cap) / int(n)))
        with open(FIT_FILE, "w") as f:
            json.dump(dict(sorted(FIT.items())), f, indent=1)
    print("stagegen: still over the bound:", over)


def main(prefixes):
    todo = []
    for d, design in enumerate(DESIGNS):
        for v in "abc":
            todo.append((f"World{d}{v}", lambda d=d, design=design, v=v: with_mouth(f"World{d}{v}", d, design(v)), False))
    for b, boss in enumerate(BOSSES):
        todo.append((f"Boss{b}", boss, True))
    for name, make, boss in todo:
        if prefixes and not any(name == p or (name.startswith(p) and not name[len(p)].isdigit()) for p in prefixes):
            continue
        designs.WIDEN = 1.6 if name.startswith("World") and int(re.match(r"World(\d+)", name).group(1)) >= 9 else 1.35
        idea, width, length, pieces = make()
        pieces = clear_gates(pieces, width, length)
        write(name, stage(name, idea, width, length, pieces, boss))


if __name__ == "__main__":
    if sys.argv[1:] == ["--fit"]:
        fit()
    else:
        main(sys.argv[1:])
