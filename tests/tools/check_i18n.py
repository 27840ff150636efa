#!/usr/bin/env python3
"""Checks the translated text tables against English.json.

Every label of the game is looked up by term in assets/i18n/<Language>.json; a term a table
lacks shows up on screen as the bare term, and a broken table is refused whole at load. So every
table other than English must be a JSON object with no repeated key, hold exactly English's
terms, each a non-empty string, without stray spaces at either end, and keep every placeholder
English has (the code fills those in, so a lost or renamed one breaks the label).

Prints one line per fault and exits 1, or exits 0 when every table passes.

    check_i18n.py [--dir DIR]    (default: the repo's assets/i18n)
"""

import argparse
import collections
import json
import re
import sys
from pathlib import Path

REFERENCE = "English.json"

# {}, {0}, {name}, {count:02d}: filled by name or position, so only the set has to match.
BRACE = re.compile(r"\{[^{}\s]*\}")
# printf conversions (%s, %d, %.1f, %2$s, %%). The space flag is left out on purpose: "50 % s"
# style text in a translation must not read as a conversion.
PRINTF = re.compile(r"%(?:(\d+)\$)?[-+0#]*(?:\d+|\*)?(?:\.(?:\d+|\*))?(?:hh|h|ll|l|L|z|j|t)?"
                    r"[diouxXeEfFgGaAcsp%]")

# The consent dialog shows each link's words under the text the player agrees to; the text must
# name them with the same words, or the player cannot tell what the links stand for.
LINKED_WORDS = {"gdrp_text": ("gdrp_terms", "gdrp_privacy")}


class Pairs(list):
    """A JSON object as its (term, value) pairs in file order, so repeats stay visible."""


class Table:
    def __init__(self, name):
        self.name = name
        self.pairs = None  # the top-level object as (term, value) pairs, in file order
        self.repeated = []  # terms given more than once in one object

    @property
    def values(self):
        return dict(self.pairs)


def load(path):
    """Reads a table; returns (Table, fault or None)."""
    table = Table(path.name)
    try:
        text = path.read_bytes().decode("utf-8")
    except OSError as e:
        return table, f"cannot be read: {e.strerror}"
    except UnicodeDecodeError as e:
        return table, f"is not UTF-8 (byte {e.start})"

    def pairs_hook(pairs):
        seen = set()
        for key, _ in pairs:
            if key in seen:
                table.repeated.append(key)
            seen.add(key)
        return Pairs(pairs)

    def no_constant(name):
        raise ValueError(f"{name} is not JSON")

    try:
        doc = json.loads(text, object_pairs_hook=pairs_hook, parse_constant=no_constant)
    except json.JSONDecodeError as e:
        return table, f"is not valid JSON: {e.msg} at line {e.lineno} column {e.colno}"
    except ValueError as e:
        return table, f"is not valid JSON: {e}"
    if not isinstance(doc, Pairs):
        return table, "is not a JSON object"
    table.pairs = doc
    return table, None


def placeholders(text):
    """The placeholders of a text, in a form where equal means the code can fill both alike."""
    braces = collections.Counter(BRACE.findall(text))
    conversions = [m.group(0) for m in PRINTF.finditer(text)]
    positional = collections.Counter(c for c in conversions if "$" in c)
    ordered = [c for c in conversions if "$" not in c]  # filled in order, so order counts
    breaks = (text.count("\n"), text.count("\\n"))
    return braces, positional, ordered, breaks


def describe(text):
    braces, positional, ordered, breaks = placeholders(text)
    parts = sorted(braces.elements()) + sorted(positional.elements()) + ordered
    if breaks[0]:
        parts.append(f"{breaks[0]} line break(s)")
    if breaks[1]:
        parts.append(f"{breaks[1]} literal \\n")
    return ", ".join(parts) if parts else "none"


def value_faults(term, value, english):
    if not isinstance(value, str):
        yield f"term '{term}' is not a string"
        return
    if value == "":
        yield f"term '{term}' is empty"
        return
    if isinstance(english, str):
        if value[:1].isspace() and not english[:1].isspace():
            yield f"term '{term}' starts with whitespace"
        if value[-1:].isspace() and not english[-1:].isspace():
            yield f"term '{term}' ends with whitespace"
        if placeholders(value) != placeholders(english):
            yield (f"term '{term}' has placeholders {describe(value)}; "
                   f"English has {describe(english)}")


def table_faults(table, english):
    for term in table.repeated:
        yield f"term '{term}' is given more than once"
    values = table.values
    for term in english:
        if term not in values:
            yield f"missing term '{term}'"
    for term in values:
        if term not in english:
            yield f"extra term '{term}'"
    for term, value in values.items():
        if term in english:
            yield from value_faults(term, value, english[term])
    for text_term, link_terms in LINKED_WORDS.items():
        text = values.get(text_term)
        if not isinstance(text, str):
            continue
        for link in link_terms:
            words = values.get(link)
            named = (isinstance(english.get(text_term), str) and isinstance(english.get(link), str)
                     and english[link] in english[text_term])
            if named and isinstance(words, str) and words and words not in text:
                yield f"term '{text_term}' does not contain the words of '{link}' ({words!r})"


def main(argv):
    default = Path(__file__).resolve().parent.parent.parent / "assets" / "i18n"
    parser = argparse.ArgumentParser(description="Checks the translated text tables.")
    parser.add_argument("--dir", type=Path, default=default, help="folder of the tables")
    args = parser.parse_args(argv)

    faults = []
    reference, fault = load(args.dir / REFERENCE)
    if fault is None:
        bad = list(reference.repeated) + [t for t, v in reference.pairs if not isinstance(v, str)]
        if bad:
            fault = "has a repeated or non-string term: " + ", ".join(sorted(set(bad)))
    if fault is not None:
        print(f"{REFERENCE}: {fault}")
        return 1
    english = reference.values

    for path in sorted(args.dir.glob("*.json")):
        if path.name == REFERENCE:
            continue
        table, fault = load(path)
        if fault is not None:
            faults.append(f"{path.name}: {fault}")
            continue
        faults.extend(f"{path.name}: {f}" for f in table_faults(table, english))

    for line in faults:
        print(line)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
