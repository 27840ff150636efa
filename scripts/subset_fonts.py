#!/usr/bin/python3
"""Cuts a font down to the characters a set of texts uses.

    subset_fonts.py --font FONT [--font-number N] --out FILE [--out FILE ...]
                    [--table JSON ...] [--sources DIR ...] [--text TEXT] [--text-file FILE]
                    [--ascii] [--covered-tables] [--no-hinting] [--report FILE]

The characters come from the texts given: every string value of each --table (the game's
translation tables, assets/i18n/*.json), the string literals of the C and C++ files under each
--sources folder (what the code draws literally: the video caption's triangle, the advert
banner's dots), --text and --text-file, and with --ascii every printable ASCII character (digits,
punctuation, the amounts' suffixes, the formats the code fills in). Each --out gets the subset
in the format its name ends with: .woff2 (for the page's FontFace), .woff or .ttf/.otf.
--font-number picks a face of a collection (.ttc, such as Debian's Noto CJK).

Characters the font has no glyph for are left out and counted on standard error (each table's
own count, so a table that needs another font shows); --report FILE writes them all, one line
per source: 'SOURCE<TAB>U+XXXX ...'. With --covered-tables, a table with a letter the font lacks
(a Japanese table for DejaVu) is left out whole, named on standard error: its language needs its
own font, subset from that table alone. Exit status 2 on a bad argument or an unreadable input.

Run by scripts/build_web.sh with Debian's python3 and fonttools (python3-fonttools, and
python3-brotli for woff2).
"""
import argparse
import json
import os
import re
import sys
import unicodedata

from fontTools import subset, ttLib

SOURCE_SUFFIXES = (".cpp", ".cc", ".h", ".hpp", ".inl")


def fail(line):
    print("subset_fonts: " + line, file=sys.stderr)
    sys.exit(2)


def decode_literal(body):
    """The text of a literal's body: its escapes read as the compiler reads them (\\xNN bytes of
    UTF-8 included); a literal that is not valid UTF-8 gives what decodes."""
    out = bytearray()
    i = 0
    simple = {"n": 10, "t": 9, "r": 13, "0": 0, "\\": 92, '"': 34, "'": 39, "a": 7, "b": 8,
              "f": 12, "v": 11, "?": 63}
    while i < len(body):
        c = body[i]
        if c != "\\":
            out += c.encode("utf-8")
            i += 1
            continue
        e = body[i + 1] if i + 1 < len(body) else ""
        if e == "x":
            m = re.match(r"[0-9a-fA-F]+", body[i + 2:])
            if m:
                out.append(int(m.group(0), 16) & 0xFF)
                i += 2 + len(m.group(0))
                continue
        elif e in ("u", "U"):
            n = 4 if e == "u" else 8
            digits = body[i + 2:i + 2 + n]
            if re.fullmatch(r"[0-9a-fA-F]{%d}" % n, digits):
                out += chr(int(digits, 16)).encode("utf-8", "replace")
                i += 2 + n
                continue
        elif e in "01234567":
            m = re.match(r"[0-7]{1,3}", body[i + 1:])
            out.append(int(m.group(0), 8) & 0xFF)
            i += 1 + len(m.group(0))
            continue
        if e in simple:
            out.append(simple[e])
            i += 2
            continue
        out += e.encode("utf-8")
        i += 2
    return out.decode("utf-8", "ignore")


def literals(code):
    """The bodies of the string literals in C/C++ code, comments and character literals
    skipped; a raw literal's body as it stands."""
    out = []
    i, n = 0, len(code)
    while i < n:
        c = code[i]
        if code.startswith("//", i):
            i = code.find("\n", i)
            i = n if i < 0 else i
        elif code.startswith("/*", i):
            i = code.find("*/", i + 2)
            i = n if i < 0 else i + 2
        elif c == "'":
            # A character literal, or a digit separator (1'000) when a digit stands before it.
            if i > 0 and code[i - 1].isalnum() and not re.match(r"(?:u8|[LuU])$", code[max(0, i - 2):i]):
                i += 1
                continue
            j = i + 1
            while j < n and code[j] != "'" and code[j] != "\n":
                j += 2 if code[j] == "\\" else 1
            i = j + 1
        elif c == '"':
            raw = re.search(r"(?:u8|[LuU])?R$", code[max(0, i - 3):i])
            if raw and (i - len(raw.group(0)) == 0 or not code[i - len(raw.group(0)) - 1].isalnum()):
                m = re.match(r'"([^(\s]{0,16})\(', code[i:])
                if m:
                    close = ")" + m.group(1) + '"'
                    end = code.find(close, i + m.end())
                    end = n if end < 0 else end
                    out.append(code[i + m.end():end])
                    i = end + len(close)
                    continue
            j = i + 1
            while j < n and code[j] != '"' and code[j] != "\n":
                j += 2 if code[j] == "\\" else 1
            out.append(decode_literal(code[i + 1:j]))
            i = j + 1
        else:
            i += 1
    return out


def source_texts(folder):
    """Every string literal of the C/C++ files under folder, as one text per file."""
    if not os.path.isdir(folder):
        fail("no folder " + folder)
    for base, dirs, files in os.walk(folder):
        dirs.sort()
        for name in sorted(files):
            if not name.endswith(SOURCE_SUFFIXES):
                continue
            path = os.path.join(base, name)
            with open(path, encoding="utf-8", errors="replace") as f:
                yield path, "".join(literals(f.read()))


def table_text(path):
    """Every string in a JSON table (values, and strings inside arrays or nested objects)."""
    try:
        with open(path, encoding="utf-8") as f:
            data = json.load(f)
    except (OSError, ValueError) as e:
        fail("cannot read table %s: %s" % (path, e))
    out = []

    def walk(v):
        if isinstance(v, str):
            out.append(v)
        elif isinstance(v, list):
            for x in v:
                walk(x)
        elif isinstance(v, dict):
            for x in v.values():
                walk(x)
    walk(data)
    return "\n".join(out)


def drawable(text):
    """The characters of text that take a glyph: no line breaks or other controls."""
    return {c for c in text if c >= " " and c != "\x7f" and not 0x80 <= ord(c) < 0xA0}


def main(argv):
    p = argparse.ArgumentParser(description="Cuts a font down to the characters of some texts.")
    p.add_argument("--font", required=True)
    p.add_argument("--font-number", type=int, default=0)
    p.add_argument("--out", action="append", required=True)
    p.add_argument("--table", action="append", default=[])
    p.add_argument("--sources", action="append", default=[])
    p.add_argument("--text", action="append", default=[])
    p.add_argument("--text-file", action="append", default=[])
    p.add_argument("--ascii", action="store_true")
    p.add_argument("--covered-tables", action="store_true")
    p.add_argument("--no-hinting", action="store_true")
    p.add_argument("--report")
    args = p.parse_args(argv)
    flavors = {".woff2": "woff2", ".woff": "woff", ".ttf": None, ".otf": None}
    for out in args.out:
        if os.path.splitext(out)[1].lower() not in flavors:
            fail("unknown output format %s (.woff2, .woff, .ttf or .otf)" % out)

    try:
        font = ttLib.TTFont(args.font, fontNumber=args.font_number, lazy=False)
    except Exception as e:  # fontTools raises several kinds for a file that is not a font
        fail("cannot read font %s: %s" % (args.font, e))
    cmap = font.getBestCmap() or {}

    sources = []  # (name, characters)
    if args.ascii:
        sources.append(("ascii", {chr(c) for c in range(0x20, 0x7F)}))
    for t in args.table:
        chars = drawable(table_text(t))
        lacking = sorted(c for c in chars if ord(c) not in cmap and unicodedata.category(c).startswith("L"))
        if args.covered_tables and lacking:
            print("subset_fonts: %s left out: %d of its letters are not in %s (%s): it needs its own font" %
                  (t, len(lacking), os.path.basename(args.font), "".join(lacking[:8])), file=sys.stderr)
            continue
        sources.append((t, chars))
    for folder in args.sources:
        chars = set()
        for _, text in source_texts(folder):
            chars |= drawable(text)
        sources.append((folder, chars))
    for t in args.text:
        sources.append(("--text", drawable(t)))
    for name in args.text_file:
        try:
            with open(name, encoding="utf-8") as f:
                sources.append((name, drawable(f.read())))
        except OSError as e:
            fail("cannot read %s: %s" % (name, e))
    wanted = set().union(*(chars for _, chars in sources)) if sources else set()
    if not wanted:
        fail("no characters: give --table, --sources, --text, --text-file or --ascii")

    missing = {name: sorted(c for c in chars if ord(c) not in cmap) for name, chars in sources}
    kept = sorted(c for c in wanted if ord(c) in cmap)

    options = subset.Options()
    options.hinting = not args.no_hinting
    options.notdef_outline = True
    options.name_IDs = ["*"]  # the licence and copyright stay with the font
    options.name_languages = ["*"]
    # FontForge's timestamp table: nothing reads it, and fontTools cannot cut it.
    options.drop_tables += ["FFTM"]
    for out in args.out:
        face = ttLib.TTFont(args.font, fontNumber=args.font_number, recalcTimestamp=False)
        face.flavor = flavors[os.path.splitext(out)[1].lower()]
        subsetter = subset.Subsetter(options)
        subsetter.populate(unicodes=[ord(c) for c in kept])
        subsetter.subset(face)
        os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
        tmp = out + ".tmp"
        face.save(tmp)
        os.replace(tmp, out)
        print("subset_fonts: %s: %d characters, %d bytes" % (out, len(kept), os.path.getsize(out)),
              file=sys.stderr)

    for name, chars in missing.items():
        if chars:
            shown = "".join(chars[:12]) + (" …" if len(chars) > 12 else "")
            print("subset_fonts: %s: %d characters not in %s: %s" %
                  (name, len(chars), os.path.basename(args.font), shown), file=sys.stderr)
    if args.report:
        with open(args.report, "w", encoding="utf-8") as f:
            for name, chars in missing.items():
                f.write(name + "\t" + " ".join("U+%04X" % ord(c) for c in chars) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
