#!/usr/bin/env python3
"""Writes the seed corpus of every fuzz target from the project's own files and the damaged
cases its tests know. Run from anywhere; rewrites only the seed-* files, so reproducers of found
crashes (crash-*, kept by hand) stay."""
import glob
import hashlib
import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CORPUS = os.path.join(ROOT, "fuzz", "corpus")


def read(path):
    with open(os.path.join(ROOT, path), "rb") as f:
        return f.read()


def files(pattern):
    return [read(p) for p in sorted(glob.glob(os.path.join(ROOT, pattern)))]


def deep(n):
    return b"[" * n + b"]" * n


HOSTILE_JSON = [b'{"a": 1e400}', b"[-1e400]", deep(200), b"[" * 5000, b'{"a":1,"a":2}', b"",
                b"\x00", b'"\xff\xfe"']


def record(key_index, value, integer=False):
    selector = key_index | (0x80 if integer else 0)
    return bytes([selector]) + value + b"\n"


KEYS = ["field_rows", "field_types", "elements", "max_unlocked", "last_save_time",
        "element_purchases", "experience", "coins", "multiplier",
        "coin_shop_bonus_chest_purchases", "coin_shop_multiplier_boost_purchases",
        "option_vibration", "option_sound", "chest_counter", "tutorial_complete",
        "last_play_time", "Inanimate", "Life"]


def store_records(store):
    out = b""
    for key, value in store.items():
        index = KEYS.index(key) if key in KEYS else 100
        if isinstance(value, int):
            out += record(index, str(value).encode(), True)
        else:
            out += record(index, value.encode())
    return out


def stores():
    return [json.loads(t) for t in files("tests/e2e/stores/*.json")]


DAMAGED_STORES = [
    {"chest_counter": 2147483647, "field_rows": "3,3,3,"},
    {"max_unlocked": "[-2147483648,2147483647]", "field_rows": "3,3,3,",
     "elements": "0,0,0,2147483647,0,1,0,0,2147483647,0,"},
    {"coins": "1.79769313486232E+308", "Inanimate": "NaN", "Life": "Infinity"},
    {"last_play_time": "4611686018427387903", "last_save_time": "-1"},
    {"last_play_time": "1", "last_save_time": "1"},
    {"elements": "1,1,0,2,0", "field_rows": "3,3,3,"},
    {"field_rows": "99999999,", "field_types": "x,"},
    {"element_purchases": "[[-3,2147483647]]", "experience": '{"level":2147483647,"experience":1e400}'},
    {"multiplier": -4, "coin_shop_bonus_chest_purchases": -2147483648},
]

def snapshot(values, raw=None):
    """The browser's stored progress (platform/web/StorageSnapshot.h)."""
    item = {"format": "mergegame-store", "version": 1, "values": values}
    if raw is not None:
        item["bytes"] = raw
    return json.dumps(item, separators=(",", ":")).encode()


def atlas_index(**changes):
    index = {"palette": "lumenta", "width": 2048, "height": 300, "sprites": [
        {"name": "tile_water", "x": 2, "y": 2, "width": 128, "height": 128, "pixelsPerUnit": 128.0,
         "border": 0},
        {"name": "tile_water_0", "x": 134, "y": 2, "width": 128, "height": 128,
         "pixelsPerUnit": 128.0, "border": 0},
        {"name": "panel", "x": 266, "y": 2, "width": 96, "height": 96, "pixelsPerUnit": 100.0,
         "border": 32},
        {"name": "\u2728", "x": 366, "y": 2, "width": 128, "height": 128, "pixelsPerUnit": 128.0,
         "border": 0, "family": 0, "rank": 0},
        {"name": "\U0001F512", "x": 498, "y": 2, "width": 128, "height": 128,
         "pixelsPerUnit": 128.0, "border": 0, "family": 0, "rank": -1}]}
    index.update(changes)
    return json.dumps(index, indent=1).encode()


TARGETS = {
    "atlas_index": [atlas_index(), atlas_index(palette="sepia"), atlas_index(width=0),
                    atlas_index(height=2**40), atlas_index(sprites={}),
                    atlas_index(sprites=[{"name": "x", "x": 2047, "y": 0, "width": 2, "height": 1,
                                          "pixelsPerUnit": 1, "border": 0}]),
                    atlas_index()[:400]] + HOSTILE_JSON,
    "integer_list": [b"3,3,3,", b"0,1,4,3,0,1,2,1,0,", b"2,1,1,4,0,0,0,0,7,1,1,2,1,-1,2,",
                     b"1,1,0,2,0", b"x,y,0,2,0,", b" +5 , -0,+-1,", b"99999999999,", b""],
    "double_text": [b"0", b"1234.5", b"1E+15", b"1.5E-06", b"-2.25", b"1.79769313486232E+308",
                    b"-1.79769313486232E+308", b"NaN", b"Infinity", b"-Infinity", b"1e999",
                    b" 42 ", b"+5", b".5", b"3.", b"4.94065645841247E-324", b"1e-400"],
    "packed_date": [b"\x80-8584975396854775808", b"\x801", b"\x80-1", b"\x804611686018427387903",
                    b"\x80638396640000000000", b"\x00" + str(725415552000000000 | (1 << 63) - (1 << 64)).encode(),
                    b"\xff" + b"0", b"\x80-9223372036854775807"],
    "max_unlocked": [b"[7]", b"[3,5,9]", b"[-2147483648,2147483647]", b"[2147483648]", b"[]",
                     b"not json"] + HOSTILE_JSON,
    "element_purchases": [b"[[0,4],[1,2,3],[9,9]]", b"[[-3,2147483647]]", b"[[]]", b"[1]"]
    + HOSTILE_JSON,
    "experience": [b'{"level":12,"experience":44.8}', b'{"level":0,"experience":-3}',
                   b'{"level":"9","experience":3}', b'{"experience":1e38}',
                   b'{"level":2147483648}', b"{}"] + HOSTILE_JSON,
    "store_load": [store_records(s) for s in stores() + DAMAGED_STORES],
    "store_import": files("tests/e2e/stores/*.json")
    + [json.dumps(s).encode() for s in DAMAGED_STORES]
    + [b'{"a":1.5}', b'{"a":2147483648}', b'[1]'] + HOSTILE_JSON,
    "web_snapshot": [snapshot(json.loads(t)) for t in files("tests/e2e/stores/*.json")]
    + [snapshot({}), snapshot({"a": 1}, {"ff": "00", "6b": -5}), snapshot({"a": 1.5}),
       snapshot({"a": 2147483648}), snapshot({"a": 1}, {"61": "00"}), snapshot({}, {"6": "0"}),
       b'{"format":"mergegame-store","version":2,"values":{}}', b'{"coins":"5"}',
       b'{"format":"mergegame-store","version":1,"values":{"a":1,"a":2}}'] + HOSTILE_JSON,
    "script": files("tests/e2e/*.json") + [b'[{"advanceClock": 3153600000}]',
                                            b'[{"frames": 1}, {"quit": true}, {"frames": 1}]',
                                            b'[{"tap": "\\u0000"}]'] + HOSTILE_JSON,
    "settings": files("assets/config/*.json") + HOSTILE_JSON,
    "skin": files("assets/skins/*.json") + HOSTILE_JSON,
    "commodity": files("assets/config/commodities/*.json") + HOSTILE_JSON,
    "localisation": files("assets/i18n/*.json") + [b'{"a":"b","a":"c"}', b'{"a":1}']
    + HOSTILE_JSON,
}

for target, seeds in TARGETS.items():
    folder = os.path.join(CORPUS, target)
    os.makedirs(folder, exist_ok=True)
    for old in glob.glob(os.path.join(folder, "seed-*")):
        os.remove(old)
    for seed in seeds:
        name = "seed-" + hashlib.sha1(seed).hexdigest()[:16]
        with open(os.path.join(folder, name), "wb") as f:
            f.write(seed)
