#!/usr/bin/python3
"""Cuts a font down to the characters some texts use, for the browser edition.

    subset_font.py --font FONT [--font-number N] --out FILE.woff2
                   [--table JSON ...] [--text TEXT ...] [--ascii]

The characters are every character of every string of each --table (the game's text tables,
assets/i18n/*.json), of each --text, and with --ascii every printable ASCII character (the digits,
signs and suffixes of the amounts the code writes). --font-number picks a face of a collection
(Debian's NotoSansCJK-Regular.ttc: 0 Japanese, 1 Korean, 2 simplified Chinese).

A character the texts use and the font lacks is an error (exit status 1, each one named), since
the page would draw it as a box. Exit status 2 on a bad argument or an unreadable input. Needs
Debian's python3-fonttools and python3-brotli (for woff2).
"""
import argparse
import json
import sys

from fontTools import subset, ttLib


def fail(line, status=2):
    print("subset_font: " + line, file=sys.stderr)
    sys.exit(status)


def strings(value):
    if isinstance(value, str):
        yield value
    elif isinstance(value, dict):
        for v in value.values():
            yield from strings(v)
    elif isinstance(value, list):
        for v in value:
            yield from strings(v)


def wanted_characters(args):
    chars = {}  # character -> where it was first seen
    for path in args.table:
        try:
            with open(path, encoding="utf-8") as f:
                table = json.load(f)
        except (OSError, ValueError) as e:
            fail("cannot read table %s: %s" % (path, e))
        for text in strings(table):
            for c in text:
                chars.setdefault(c, path)
    for text in args.text:
        for c in text:
            chars.setdefault(c, "--text")
    if args.ascii:
        for code in range(0x20, 0x7F):
            chars.setdefault(chr(code), "--ascii")
    # Line breaks are layout, not glyphs.
    chars.pop("\n", None)
    return chars


def cmap_of(path, number):
    try:
        font = ttLib.TTFont(path, fontNumber=number, lazy=True)
    except Exception as e:  # fontTools raises many kinds for a bad file
        fail("cannot read font %s: %s" % (path, e))
    return set(font.getBestCmap().keys())


def main():
    parser = argparse.ArgumentParser(description="Cuts a font to the characters of some texts.")
    parser.add_argument("--font", required=True)
    parser.add_argument("--font-number", type=int, default=0)
    parser.add_argument("--out", required=True)
    parser.add_argument("--table", action="append", default=[])
    parser.add_argument("--text", action="append", default=[])
    parser.add_argument("--ascii", action="store_true")
    args = parser.parse_args()
    if not args.out.endswith((".woff2", ".woff", ".ttf", ".otf")):
        fail("--out must end with .woff2, .woff, .ttf or .otf")

    chars = wanted_characters(args)
    available = cmap_of(args.font, args.font_number)
    missing = sorted(c for c in chars if ord(c) not in available)
    if missing:
        for c in missing:
            print("subset_font: U+%04X (%s) from %s is not in %s" % (ord(c), c, chars[c], args.font),
                  file=sys.stderr)
        sys.exit(1)
    codes = sorted(ord(c) for c in chars)

    options = subset.Options()
    options.font_number = args.font_number
    options.flavor = {"woff2": "woff2", "woff": "woff"}.get(args.out.rsplit(".", 1)[1])
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.notdef_outline = True
    # The page draws at every size with the browser's own rasteriser; hints only weigh.
    options.hinting = False
    options.desubroutinize = True
    try:
        font = subset.load_font(args.font, options)
        subsetter = subset.Subsetter(options)
        subsetter.populate(unicodes=codes)
        subsetter.subset(font)
        subset.save_font(font, args.out, options)
    except Exception as e:
        fail("cannot subset %s: %s" % (args.font, e))
    print("subset_font: %s: %d characters" % (args.out, len(codes)), file=sys.stderr)


if __name__ == "__main__":
    main()
