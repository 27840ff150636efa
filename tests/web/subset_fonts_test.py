#!/usr/bin/python3
"""scripts/subset_fonts.py: which characters it takes from the code's string literals (a table
of C++ snippets), and what a subset holds for a small set of tables (Latin, Cyrillic and one in a
script DejaVu lacks), in both output formats; its refusals exit 2 with one line.

    /usr/bin/python3 tests/web/subset_fonts_test.py
Needs Debian's fonttools, python3-brotli and fonts-dejavu-core (scripts/deps.sh). Ends with
"N passed, M failed"; exit 0 only when all passed.
"""
import json
import os
import subprocess
import sys
import tempfile

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
SCRIPT = os.path.join(ROOT, "scripts", "subset_fonts.py")
DEJAVU = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
sys.path.insert(0, os.path.join(ROOT, "scripts"))
import subset_fonts  # noqa: E402

from fontTools import ttLib  # noqa: E402

results = {"passed": 0, "failed": 0}


def check(ok, what):
    results["passed" if ok else "failed"] += 1
    print(("ok   " if ok else "FAIL ") + what)


LITERALS = [
    # (code, the literals read from it)
    ('auto a = "plain";', ["plain"]),
    ('auto a = "\\xE2\\x96\\xB6 Play";', ["\u25b6 Play"]),
    ('auto a = u8"caf\\u00e9";', ["caf\u00e9"]),
    ('auto a = "tab\\there\\n";', ["tab\there\n"]),
    ('auto a = "say \\"hi\\" // not a comment";', ['say "hi" // not a comment']),
    ('// "in a comment"\nauto a = "after";', ["after"]),
    ('/* "in a block" */ auto a = "x"; /* "and */', ["x"]),
    ("char q = '\"'; auto a = \"real\";", ["real"]),
    ("char e = '\\''; auto a = \"real\";", ["real"]),
    ("int n = 1'000'000; auto a = \"real\";", ["real"]),
    ('auto r = R"js(raw "quoted" \\x41)js";', ['raw "quoted" \\x41']),
    ('auto r = u8R"(\u00fc)";', ["\u00fc"]),
    ('auto a = "\\101\\x41";', ["AA"]),
    ('auto a = "broken \\xff utf-8";', ["broken  utf-8"]),
]


def literal_cases():
    for code, expected in LITERALS:
        got = subset_fonts.literals(code)
        check(got == expected, "literals of %r: %r" % (code, got))


def run(args):
    p = subprocess.run([sys.executable, SCRIPT] + args, capture_output=True, text=True)
    return p.returncode, p.stderr


def cmap_of(path):
    font = ttLib.TTFont(path)
    return {chr(c) for c in font.getBestCmap()}, font.flavor


def subset_cases(tmp):
    tables = {
        "Latin.json": {"play": "Jouer à la mer", "nested": {"list": ["Ğüşé"]}},
        "Russian.json": {"play": "Играть"},
        "Japanese.json": {"play": "遊ぶ", "ok": "OK"},
    }
    paths = []
    for name, data in tables.items():
        p = os.path.join(tmp, name)
        with open(p, "w", encoding="utf-8") as f:
            json.dump(data, f, ensure_ascii=False)
        paths.append(p)
    src = os.path.join(tmp, "src")
    os.makedirs(src)
    with open(os.path.join(src, "a.cpp"), "w", encoding="utf-8") as f:
        f.write('// "\\xE2\\x82\\xAC" is in a comment\nauto s = "\\xC2\\xB7 \\xE2\\x96\\xB6";\n')
    woff2 = os.path.join(tmp, "out", "f.woff2")
    ttf = os.path.join(tmp, "out", "f.ttf")
    report = os.path.join(tmp, "missing.txt")
    args = ["--font", DEJAVU, "--out", woff2, "--out", ttf, "--ascii", "--covered-tables", "--sources", src,
            "--report", report]
    for p in paths:
        args += ["--table", p]
    code, err = run(args)
    check(code == 0, "a subset of three tables is made (exit %d)" % code)
    check("Japanese.json left out" in err, "the Japanese table is left out, and said so: %s" %
          [l for l in err.splitlines() if "left out" in l])
    wanted = {chr(c) for c in range(0x20, 0x7F)} | set("Jouer à la mer" "Ğüşé" "Играть") | {"\u00b7", "\u25b6"}
    for path, flavor in ((woff2, "woff2"), (ttf, None)):
        chars, got_flavor = cmap_of(path)
        check(got_flavor == flavor, "%s is %s" % (os.path.basename(path), flavor or "TrueType"))
        check(wanted <= chars, "%s has every character of ASCII, the Latin and Cyrillic tables and the literals (lacks %r)" %
              (os.path.basename(path), "".join(sorted(wanted - chars))))
        check(not ({"遊", "ぶ", "\u20ac", "\u00e6", "\u0436"} & chars),
              "%s has none of the left-out table, the comment, nor characters no text uses" % os.path.basename(path))
    full = os.path.getsize(DEJAVU)
    check(os.path.getsize(woff2) < full * 0.05, "the woff2 subset is under 5%% of the font (%d of %d bytes)" %
          (os.path.getsize(woff2), full))

    # Without --covered-tables the Japanese table's Latin stays in and its kana are reported.
    code, err = run(["--font", DEJAVU, "--out", os.path.join(tmp, "j.ttf"), "--table", paths[2], "--report", report])
    with open(report, encoding="utf-8") as f:
        lines = dict(l.rstrip("\n").split("\t") for l in f if l.strip())
    chars, _ = cmap_of(os.path.join(tmp, "j.ttf"))
    check(code == 0 and {"O", "K"} <= chars and lines.get(paths[2]) == "U+3076 U+904A",
          "a table alone: what the font has goes in, what it lacks is reported (%r)" % lines.get(paths[2]))


def refusals(tmp):
    bad_json = os.path.join(tmp, "bad.json")
    with open(bad_json, "w") as f:
        f.write("{not json")
    cases = [
        (["--font", DEJAVU, "--out", os.path.join(tmp, "x.ttf"), "--out", os.path.join(tmp, "x.eot"), "--ascii"], "unknown output format"),
        (["--font", DEJAVU, "--out", os.path.join(tmp, "x.ttf"), "--table", bad_json], "cannot read table"),
        (["--font", DEJAVU, "--out", os.path.join(tmp, "x.ttf"), "--table", os.path.join(tmp, "none.json")], "cannot read table"),
        (["--font", bad_json, "--out", os.path.join(tmp, "x.ttf"), "--ascii"], "cannot read font"),
        (["--font", DEJAVU, "--out", os.path.join(tmp, "x.ttf")], "no characters"),
        (["--font", DEJAVU, "--out", os.path.join(tmp, "x.ttf"), "--sources", os.path.join(tmp, "nowhere")], "no folder"),
    ]
    for args, reason in cases:
        code, err = run(args)
        lines = [l for l in err.splitlines() if l.startswith("subset_fonts:")]
        check(code == 2 and len(lines) == 1 and reason in lines[0] and not os.path.exists(os.path.join(tmp, "x.ttf")),
              "refused with exit 2 and one line: %s (%s)" % (reason, lines[0] if lines else err.strip()[-80:]))


def main():
    literal_cases()
    with tempfile.TemporaryDirectory() as tmp:
        subset_cases(tmp)
        refusals(tmp)
    print("%d passed, %d failed" % (results["passed"], results["failed"]))
    return 1 if results["failed"] else 0


if __name__ == "__main__":
    sys.exit(main())
