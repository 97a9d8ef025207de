#!/usr/bin/env python3
"""Fails when an include in the game's folders points the wrong way between layers.

Layers, lowest first: platform; common; the feature folders (each may use only itself and the
layers below it, never a sibling feature); game; app. Tests, benchmarks and tools may use any.
"""
import pathlib
import re
import sys

LAYER = {"platform": 0, "common": 1, "playfield": 2, "collection": 2, "screens": 2,
         "monetisation": 2, "remoteconfig": 2, "localisation": 2, "analytics": 2,
         "game": 3, "app": 4}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([A-Za-z_]+)/[^"]+"')


def allowed(src: str, dst: str) -> bool:
    if src == dst:
        return True
    if dst not in LAYER:
        return False
    # Feature folders share a layer but do not see each other.
    return LAYER[dst] < LAYER[src]


def main() -> int:
    root = pathlib.Path(__file__).resolve().parent.parent
    faults = []
    for folder in LAYER:
        for path in sorted((root / folder).rglob("*")):
            if path.suffix not in (".h", ".cpp") or not path.is_file():
                continue
            for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
                m = INCLUDE.match(line)
                if m and not allowed(folder, m.group(1)):
                    faults.append(f"{path.relative_to(root)}:{number}: {folder}/ may not include {m.group(1)}/")
    for fault in faults:
        print(fault)
    if faults:
        print(f"check_layers: {len(faults)} include(s) point the wrong way (docs/architecture.md)")
        return 1
    print("check_layers: every include points down")
    return 0


if __name__ == "__main__":
    sys.exit(main())
