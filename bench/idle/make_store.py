#!/usr/bin/env python3
"""Writes a store to import: an N x N checkerboard with an unpacked element on every cell.

Ranks are spread so that no two neighbours are equal and nothing merges by itself; balances are
high enough that the HUD shows shortened amounts."""
import json
import sys

side = int(sys.argv[1])
rows, types, elements = [], [], []
for y in range(side):
    rows.append(str(side))
    for x in range(side):
        family = (x + y) % 2
        rank = (x * 5 + y * 7) % 20
        types.append(str(family))
        elements += [str(x), str(y), str(family), str(rank), "0"]
store = {
    "field_rows": ",".join(rows) + ",",
    "field_types": ",".join(types) + ",",
    "elements": ",".join(elements) + ",",
    "max_unlocked": "[19,19]",
    "tutorial_complete": 1,
    # A returning player who has answered the advertising consent, so no dialog covers the field.
    "GDRP": 1,
    "Inanimate": "123456",
    "Life": "654321",
}
json.dump(store, sys.stdout)
