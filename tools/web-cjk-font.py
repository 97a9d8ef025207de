#!/usr/bin/python3
"""Cuts the CJK font collection down to the characters the string tables use, for the web build.

    tools/web-cjk-font.py SOURCE.ttc OUT.ttc STRINGS_DIR

Every face stays at its index (the game picks the Japanese, Korean and Chinese faces by number);
each keeps only the glyphs of the characters found in the tables, plus printable ASCII. Runs with
Debian's python3 and its fonttools (python3-fonttools).
"""
import pathlib
import sys

from fontTools import subset
from fontTools.ttLib import TTCollection


def table_characters(folder):
    chars = set(chr(c) for c in range(0x20, 0x7F))
    for path in sorted(pathlib.Path(folder).glob("*.xml")):
        chars.update(path.read_text(encoding="utf-8"))
    return {c for c in chars if c.isprintable() or c == " "}


def main(argv):
    if len(argv) != 4:
        sys.exit(__doc__)
    source, out, strings = argv[1:]
    text = "".join(sorted(table_characters(strings)))
    collection = TTCollection(source)
    options = subset.Options()
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.notdef_outline = True
    options.hinting = False
    options.desubroutinize = True
    for font in collection.fonts:
        subsetter = subset.Subsetter(options)
        subsetter.populate(text=text)
        subsetter.subset(font)
    collection.save(out)
    print(f"web-cjk-font: {len(text)} characters, {len(collection.fonts)} faces -> {out}")


if __name__ == "__main__":
    main(sys.argv)
