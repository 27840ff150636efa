#!/usr/bin/env python3
"""Kills the real game at random moments and checks its stored progress after every kill.

Each worker keeps one data folder with a rich progress and plays it again and again with
`mergegame --headless --live`: a randomly generated script of player actions (merges, chests,
both shops, the reward dialogs, adverts, focus changes) runs on the stored progress itself at
the window's pace, with a dump line after every action. The worker sends SIGKILL at a random
moment (now and then it lets the script end with its quit instead), then reads the store back
with --dump-store and checks it against the last dump line it saw:

  opens      --dump-store exits 0 with a JSON object
  field      every stored element stands on a cell of the stored field, no cell holds two, and
             the elements are those of the last dump, changed at most by what the step after it
             can do (a merge, an unpacked box, new boxes)
  balances   crystals and coins are finite and not negative
  play-time  the stored play time is at most 1.5 s older than the game clock of the last dump:
             every commit carries the play time with what it paid, so the next start's offline
             offer covers only time in which the game did not run
  lost       balances are not below the last dump's, beyond one income sweep for crystals (the
             app commits income alone at most once a second, and a sweep pays the whole field's
             income of one profit period within a second; the sweep is worked out from the
             income rate the game showed during the run) and beyond nothing for coins; skipped
             for a currency that the step after the dump may spend. After a quit nothing may be
             missing at all
  level      the stored level is the last dump's (one more when the step after it may add
             experience: a merge, an element bought, a video that delivers one)
  purchase   a coin-shop purchase cut by the kill is whole or absent: coins charged exactly the
             price with the good granted (a multiplier stored, a time warp offered again), or
             nothing charged and nothing granted
  lessons    "tutorial_complete" is 0 or 1; it becomes 1 only with the merge that ends the first
             lessons (the last dump in the merge lesson, the step after it a drag) and never goes
             back to 0; "tutorial05" (the shop lesson complete) only with "tutorial04" (started)

and, from the first dump of the next run on the same folder:

  offline    the offline-earnings dialog is open exactly when the time since the stored play time
             is above 60 s on a field that earns (one with an unpacked element) or an offer was
             pending at the kill
  reward     a level-up, offline-earnings or time-warp offer that was open at the kill (also with
             its rewarded video on screen) and that the step after the dump cannot have settled
             is offered again; none is offered that cannot have been pending
  lessons    first lessons under way when the game ended (a new field, or "tutorial_complete" 0)
             start again (step 1); complete ones never run; a shop lesson started and not
             complete is not left blocking itself (cleared at load, or running again)

Now and then a fresh progress is a new player's (nothing stored but the advert consent), whose
runs play the first lessons, or a rich one whose shop lesson has not run yet.

Usage: kill_test.py [--binary PATH] [--kills N] [--workers W] [--seed S] [--fresh-every N]
                    [--keep DIR] [--trace]
Exit status 0 when every check held, 1 when one failed (each failed check is listed with the
cycle's script, its last dump and the store), 2 for bad arguments or a missing binary.
"""

import argparse
import collections
import datetime
import json
import math
import os
import random
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import threading
import time
import traceback

REPO = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
CONFIG = os.path.join(REPO, "assets", "config")

# Packed dates: bit 63 marks a local time, bits 0..61 are 100 ns ticks of the UTC moment since
# 0001-01-01.
TICKS_MASK = (1 << 62) - 1
EPOCH_TICKS = 621355968000000000

FRAME = 1.0 / 60.0
OFFLINE_THRESHOLD = 60.0
# Gaps this close to the threshold are not chosen, so the offline check never hangs on how the
# game rounds a moment.
THRESHOLD_MARGIN = 2.0
# A commit that paid carries the play time at most a second old; half a second more for the
# frames between that commit and the dump.
PLAY_TIME_SLACK = 1.5

OFFLINE = "MessageBoxOfflineEarnings"
LEVEL_UP = "MessageBoxLevelUp"
TIME_WARP = "MessageBoxTimeWarp"
CRYSTAL_SHOP = "MessageBoxCrystalShop"
COIN_SHOP = "MessageBoxCoinShop"
REWARD_DIALOGS = (OFFLINE, LEVEL_UP, TIME_WARP)
VIDEO_PLACEMENT = {OFFLINE: "OFFLINE_EARNINGS", LEVEL_UP: "LEVEL_UP"}
# The controls whose tap settles each offer (takes it, or declines it with the corner button).
SETTLING_TAPS = {
    OFFLINE: {OFFLINE + "/Give", OFFLINE + "/GiveX3", OFFLINE + "/ButtonClose"},
    LEVEL_UP: {LEVEL_UP + "/ShowInterstitial", LEVEL_UP + "/ButtonClose"},
    TIME_WARP: {TIME_WARP + "/Close"},
}
CURRENCIES = ("Inanimate", "Life", "coins")
SUFFIXES = ["", "k", "m", "b", "t", "qa", "qi", "sx", "sp", "o", "n", "d", "ud", "du", "tr",
            "qua", "qui", "sxd", "spd", "od", "nd", "v"]


def load_json(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)


SETTINGS = load_json(os.path.join(CONFIG, "lumenta.json"))
PROFIT_PERIOD = float(SETTINGS["profitPeriod"])
COMMODITIES = {name: load_json(os.path.join(CONFIG, "commodities", name + ".json"))
               for name in SETTINGS["commodities"]}
COIN_GOODS = sorted(n for n, c in COMMODITIES.items() if c["type"].endswith("_FOR_COINS"))
TIME_WARPS = [n for n in COIN_GOODS if COMMODITIES[n]["type"] == "TIMEWARP_FOR_COINS"]
MULTIPLIERS = [n for n in COIN_GOODS if COMMODITIES[n]["type"] == "MULTIPLIER_FOR_COINS"]


# ---- Moments ----

def packed_seconds(text):
    """The UTC moment of a stored packed date, in seconds since 1970."""
    value = int(text) & ((1 << 64) - 1)
    return ((value & TICKS_MASK) - EPOCH_TICKS) / 1e7


def packed_text(seconds):
    ticks = EPOCH_TICKS + int(round(seconds * 1e7))
    return str(((1 << 63) | ticks) - (1 << 64))


def iso_seconds(text):
    return datetime.datetime.fromisoformat(text.replace("Z", "+00:00")).timestamp()


def iso_text(ms):
    """--clock text of a moment given in whole milliseconds since 1970."""
    moment = datetime.datetime.fromtimestamp(ms // 1000, datetime.timezone.utc)
    return moment.strftime("%Y-%m-%dT%H:%M:%S") + ".%03dZ" % (ms % 1000)


# ---- What the game shows ----

def f32(x):
    return struct.unpack("f", struct.pack("f", x))[0]


def level_factor(i):
    if i <= 1:
        return 1.0
    if i == 2:
        return 2.0
    if i == 3:
        return 1.6
    if i == 4:
        return 1.4
    if i == 5:
        return 1.3
    if i <= 14:
        return 1.2
    if i <= 55:
        return 1.1
    return 1.05


def experience_to_level_up(level):
    # In single precision, step by step, as the game works it out.
    r = f32(10.0)
    for i in range(1, level + 1):
        r = f32(r * f32(level_factor(i)))
    return r


def rate_upper(label):
    """The largest income per second a shortened rate label ("486/s", "12.34k/s") can stand for."""
    if not label or not label.endswith("/s"):
        return None
    text = label[:-2]
    digits = text.rstrip("abcdefghijklmnopqrstuvwxyz")
    suffix = text[len(digits):]
    if suffix not in SUFFIXES:
        return None
    try:
        value = float(digits)
    except ValueError:
        return None
    scale = 1000.0 ** SUFFIXES.index(suffix)
    if suffix:
        return (value + 0.005) * scale  # two decimals, rounded
    if value < 10.0:
        return value + 0.05  # one decimal, rounded
    return value + 1.0  # the whole part


def shown(dump):
    """The dialogs of a dump whose controls still act (on screen and not closing)."""
    closing = set(dump.get("dialogsClosing", []))
    return [d for d in dump.get("dialogs", []) if d not in closing]


def video(dump):
    ads = dump.get("ads") or {}
    return ads.get("onScreen"), ads.get("placement"), ads.get("rewardIn")


def balances_of_store(store):
    out = {}
    for key in CURRENCIES:
        try:
            out[key] = float(store.get(key, "0"))
        except (TypeError, ValueError):
            out[key] = float("nan")
    return out


def level_of_store(store):
    try:
        return int(json.loads(store.get("experience", "{}")).get("level", 1))
    except (TypeError, ValueError, AttributeError):
        return None


def stored_elements(store):
    """[(x, y, type, index, box)] from the stored text; None when it does not parse."""
    pieces = [p for p in store.get("elements", "").split(",") if p != ""]
    if len(pieces) % 5:
        return None
    try:
        numbers = [int(p) for p in pieces]
    except ValueError:
        return None
    return [tuple(numbers[i:i + 5]) for i in range(0, len(numbers), 5)]


def earns(store):
    """Whether the stored field earns while the game is away: only an unpacked element does, so a
    field of boxes and chests alone (a new player's) is owed no offline offer."""
    return any(b == 0 for _, _, _, _, b in stored_elements(store) or [])


def stored_cells(store):
    rows = [p for p in store.get("field_rows", "").split(",") if p != ""]
    cells = set()
    for y, n in enumerate(rows):
        for x in range(int(n)):
            cells.add((x, y))
    return cells


def dump_elements(dump):
    out = collections.Counter()
    for row in dump.get("field", []):
        for cell in row:
            e = cell.get("element")
            if e is not None:
                out[(e["type"], e["index"], e["box"])] += 1
    return out


# ---- A fresh rich progress ----

def fresh_store(rng, now_seconds):
    kind = rng.choices(["rich", "new_player", "shop_lesson"], [5, 2, 2])[0]
    if kind == "new_player":
        # A first launch: the lessons run on the new field.
        return {"GDRP": 1}
    store = rich_store(rng, now_seconds)
    if kind == "shop_lesson":
        # Past the first lessons, the shop lesson still to come: it starts at the first payout.
        del store["tutorial04"]
        del store["tutorial05"]
    return store


def rich_store(rng, now_seconds):
    width, height = 5, 5
    types = [(x + y) % 2 for y in range(height) for x in range(width)]
    cells = [(x, y) for y in range(height) for x in range(width)]
    rng.shuffle(cells)
    elements = []

    def place(rank, box=0):
        x, y = cells.pop()
        elements.append((x, y, types[y * width + x], rank, box))

    # Pairs of equal ranks to merge, a few boxes and chests to unpack, some singles; a few
    # cells stay free for chests and purchases.
    for _ in range(rng.randint(3, 5)):
        x, y = cells[-1]
        family = types[y * width + x]
        rank = rng.randint(0, 5)
        for _ in range(2):
            x, y = cells.pop()
            elements.append((x, y, family, rank, 0))
    for _ in range(rng.randint(2, 3)):
        place(rng.randint(0, 3), rng.choice((1, 2)))
    for _ in range(rng.randint(2, 4)):
        place(rng.randint(0, 6))
    elements.sort(key=lambda e: (e[1], e[0]))
    level = rng.randint(6, 9)
    return {
        "field_rows": "".join("%d," % width for _ in range(height)),
        "field_types": "".join("%d," % t for t in types),
        "elements": "".join("%d,%d,%d,%d,%d," % e for e in elements),
        "max_unlocked": "[10,10]",
        "Inanimate": str(rng.choice((2, 5, 8)) * 10 ** rng.randint(5, 6)),
        "Life": str(rng.choice((2, 5, 8)) * 10 ** rng.randint(5, 6)),
        "coins": str(rng.randint(150, 400)),
        "multiplier": rng.choice((0, 0, 2)),
        "experience": json.dumps({"level": level,
                                  "experience": near_level_up(level)}),
        "last_play_time": packed_text(now_seconds - rng.uniform(120, 4 * 3600)),
        "GDRP": 1,
        "tutorial_complete": 1,
        "tutorial04": 1,
        "tutorial05": 1,
        "rate_me": 1,
    }


def near_level_up(level):
    # One merge (one experience) short of the level-up.
    return float(math.ceil(experience_to_level_up(level)) - 1)


# ---- Scripts ----

class FieldModel:
    """What the script expects the field to hold, so that drags and taps aim at elements."""

    def __init__(self, store):
        self.cells = stored_cells(store)
        try:
            self.unlocked = [int(v) for v in json.loads(store.get("max_unlocked", "[]"))][:2]
        except (ValueError, TypeError):
            self.unlocked = []
        self.unlocked += [5] * (2 - len(self.unlocked))
        # A new player's field is built at the start: 3 x 3.
        if not self.cells:
            self.cells = {(x, y) for y in range(3) for x in range(3)}
        self.at = {}
        for x, y, t, i, b in stored_elements(store) or []:
            self.at[(x, y)] = [t, i, b]

    def pairs(self):
        groups = collections.defaultdict(list)
        for pos, (t, i, b) in self.at.items():
            if b == 0:
                groups[(t, i)].append(pos)
        return [sorted(p) for p in groups.values() if len(p) >= 2]

    def boxed(self):
        return sorted(p for p, e in self.at.items() if e[2] != 0)

    def unboxed(self):
        return sorted(p for p, e in self.at.items() if e[2] == 0)


class Script:
    """Steps with, for each, how long it runs at most (game seconds) and what kind it is."""

    def __init__(self):
        self.steps = []
        self.info = []  # parallel to steps: {"kind", "target", "dur"}
        self.dumps = 0
        self.watch_limit = None  # the longest a video is watched, when the run is kept short

    def add(self, step, kind, target=None, dur=0.0, dump=True):
        self.steps.append(step)
        self.info.append({"kind": kind, "target": target, "dur": dur})
        if dump and kind not in ("dump", "quit"):
            self.dumps += 1
            self.steps.append({"dump": "a%d" % self.dumps})
            self.info.append({"kind": "dump", "target": None, "dur": 0.0})

    def wait(self, seconds):
        seconds = round(seconds, 2)
        self.add({"wait": seconds}, "wait", dur=math.ceil(seconds * 60 - 1e-6) * FRAME)

    def tap(self, target):
        self.add({"tap": target}, "tap", target, 2 * FRAME)

    def tap_cell(self, pos):
        self.add({"tapCell": list(pos)}, "tapCell", pos, 2 * FRAME)

    def drag(self, a, b):
        self.add({"drag": {"from": list(a), "to": list(b)}}, "drag", (a, b), 12 * FRAME)

    def duration(self):
        return sum(i["dur"] for i in self.info)


def ads_step(rng):
    rewarded = rng.choices(["ready", "fail", "abandon", "none"], [6, 1.5, 1.5, 1])[0]
    interstitial = rng.choices(["ready", "fail", "none"], [6, 2, 1])[0]
    return {"ads": {"interstitial": interstitial, "rewarded": rewarded}}


def watch(script, rng, seconds):
    # A video in a few pieces, so kills land while it plays and a dump shows it each time.
    if script.watch_limit is not None:
        seconds = min(seconds, script.watch_limit)
    left = seconds
    while left > 0:
        piece = min(left, rng.uniform(1.0, 6.0))
        script.wait(piece)
        left -= piece


def offline_episode(script, rng, settle=False):
    script.wait(rng.uniform(0.1, 1.5))
    choice = "give" if settle else rng.choices(["give", "x3", "video", "leave"], [3, 2, 3, 2])[0]
    if choice == "give":
        script.tap(OFFLINE + "/Give")
    elif choice == "x3":
        script.tap(OFFLINE + "/GiveX3")
    elif choice == "video":
        script.tap(OFFLINE + "/ShowAd")
        watch(script, rng, rng.uniform(4.0, 17.0))
        if rng.random() < 0.5:
            script.tap(OFFLINE + "/Give")  # after a video that failed or was abandoned
    if choice != "leave":
        closing(script, rng)


def closing(script, rng):
    # A closed dialog covers the screen until it has shrunk away.
    script.wait(rng.uniform(0.4, 0.9))


def level_up_response(script, rng):
    script.wait(rng.uniform(0.1, 1.0))
    choice = rng.choices(["take", "video", "leave"], [4, 3, 2])[0]
    if choice == "take":
        script.tap(LEVEL_UP + "/ShowInterstitial")
    elif choice == "video":
        script.tap(LEVEL_UP + "/ShowAd")
        watch(script, rng, rng.uniform(3.0, 17.0))
    if choice != "leave":
        closing(script, rng)
    if rng.random() < 0.5:
        script.tap("MessageBoxNewElement/Close")
        closing(script, rng)


def merge_episode(script, rng, field):
    pairs = field.pairs()
    if not pairs:
        return swap_episode(script, rng, field)
    a, b = rng.sample(rng.choice(pairs), 2)
    script.drag(a, b)
    t, i, _ = field.at.pop(a)
    field.at[b] = [t, i + 1, 0]
    level_up_response(script, rng)


def swap_episode(script, rng, field):
    unboxed = field.unboxed()
    if len(unboxed) < 2:
        return chest_episode(script, rng, field)
    a = rng.choice(unboxed)
    others = [p for p in sorted(field.cells) if p != a and
              (p not in field.at or field.at[p][:2] != field.at[a][:2])]
    b = rng.choice(others)
    script.drag(a, b)
    if b in field.at and field.at[b][2] == 0:
        field.at[a], field.at[b] = field.at[b], field.at[a]
    elif b not in field.at:
        field.at[b] = field.at.pop(a)


def chest_episode(script, rng, field):
    for _ in range(rng.randint(1, 3)):
        script.tap("ChestButton")
    if rng.random() < 0.5:
        unbox_episode(script, rng, field)


def unbox_episode(script, rng, field):
    boxed = field.boxed()
    if boxed:
        pos = rng.choice(boxed)
        script.tap_cell(pos)
        field.at[pos][2] = 0
        if rng.random() < 0.5:
            script.tap("MessageBoxBonusCrate/Close")
            closing(script, rng)


def crystal_shop_episode(script, rng, field):
    script.tap("CrystalShopButton")
    script.wait(rng.uniform(0.5, 1.0))  # its rows slide in
    for _ in range(rng.randint(1, 2)):
        # The shop opens scrolled to the rows four below the family's highest unlocked rank (of a
        # fresh progress); a phone-sized screen shows one row of each family there.
        family = rng.choice(("Inanimate", "Life"))
        top = field.unlocked[0 if family == "Inanimate" else 1]
        row = max(1, top - 4)
        script.tap("CrystalShopItem_%s_%d" % (family, row))
        script.wait(rng.uniform(0.05, 0.5))
    if rng.random() < 0.7:
        script.tap(CRYSTAL_SHOP + "/Close")
        closing(script, rng)


def coin_shop_episode(script, rng, field):
    script.tap("CoinShopButton")
    script.wait(rng.uniform(0.2, 0.7))
    if rng.random() < 0.7:
        good = rng.choices(TIME_WARPS, [6, 1, 1][:len(TIME_WARPS)])[0]
        script.tap("CoinShopItem_" + good)
        # The count-down runs two seconds; kills land in it and after it.
        script.wait(rng.uniform(0.1, 2.5))
        if rng.random() < 0.5:
            script.wait(rng.uniform(0.1, 1.5))
        if rng.random() < 0.8:
            script.tap(TIME_WARP + "/Close")
            closing(script, rng)
    else:
        script.tap("CoinShopItem_" + rng.choice(MULTIPLIERS))
        closing(script, rng)
    if rng.random() < 0.4:
        script.tap(COIN_SHOP + "/Close")
        closing(script, rng)


def focus_episode(script, rng, field):
    script.add({"focus": False}, "focus")
    script.wait(rng.uniform(0.2, 2.5))
    script.add({"focus": True}, "focus")


def ads_episode(script, rng, field):
    script.add(ads_step(rng), "ads")


def wait_episode(script, rng, field):
    script.wait(rng.uniform(5.0, 16.0) if rng.random() < 0.15 else rng.uniform(0.2, 3.0))


def lesson_episode(script, rng, field):
    # The first lessons' moves on a field the script cannot see: the chest button tapped full
    # (step 1 fills it only by taps), a few cells tapped (a chest opens where one stands) and a
    # drag between two cells (a merge where an equal pair stands).
    for _ in range(8):
        script.tap("ChestButton")
    script.wait(rng.uniform(1.0, 1.6))
    cells = sorted(field.cells)
    for pos in rng.sample(cells, min(3, len(cells))):
        script.tap_cell(pos)
    if len(cells) >= 2:
        a, b = rng.sample(cells, 2)
        script.drag(a, b)


def dismiss_episode(script, rng, field):
    script.tap(rng.choice(("MessageBoxNewElement/Close", "MessageBoxBonusCrate/Close",
                           "MessageBoxBuyTile/Close", LEVEL_UP + "/ShowInterstitial",
                           OFFLINE + "/Give")))


EPISODES = [
    (merge_episode, 3.0), (chest_episode, 1.5), (unbox_episode, 1.0), (swap_episode, 1.0),
    (crystal_shop_episode, 1.5), (coin_shop_episode, 1.5), (ads_episode, 0.7),
    (focus_episode, 0.7), (wait_episode, 1.0), (dismiss_episode, 0.7),
]


def make_script(rng, store, offline_expected, budget, watch_limit=None, first=None):
    """A script of at least budget game seconds (and a few episodes), ending with a quit; first
    is an episode played right after the start's."""
    script = Script()
    script.watch_limit = watch_limit
    field = FieldModel(store)
    # The advert network's behaviour before it loads anything; the first dump comes once the
    # scene has started (its first frame) and shows what it offers at the start.
    script.add(ads_step(rng), "ads", dump=False)
    script.add({"frames": 2}, "frames", dur=2 * FRAME)
    # A purchase aimed at must not wait behind a dialog, which would cover the shop: whatever
    # the start offers is taken first.
    clear = first in (coin_shop_episode, crystal_shop_episode)
    if offline_expected or rng.random() < 0.1:
        offline_episode(script, rng, settle=clear)
    if clear:
        for take in (LEVEL_UP + "/ShowInterstitial", TIME_WARP + "/Close"):
            script.tap(take)
            closing(script, rng)
    # The first merge of a run levels up: most runs start with one.
    if rng.random() < 0.6 and not clear:
        merge_episode(script, rng, field)
    if first is not None:
        first(script, rng, field)
    episodes = 0
    # While the first lessons run the chest button and the field are all there is to play.
    choices = EPISODES + [(lesson_episode, 6.0)] if in_lessons(store) else EPISODES
    while episodes < 3 or script.duration() < budget:
        episode = rng.choices([e for e, _ in choices], [w for _, w in choices])[0]
        episode(script, rng, field)
        episodes += 1
    script.add({"quit": True}, "quit")
    return script


def in_lessons(store):
    """Whether the next start runs the first lessons: a new field, or lessons under way."""
    return "field_rows" not in store or store.get("tutorial_complete") == 0


FIRST_LESSONS = ("TutorialStep01", "TutorialStep02", "TutorialStep03")
SHOP_LESSON = ("TutorialStep04", "TutorialStep05")


# ---- One run of the game ----

class Run:
    """The game process of one cycle and the dump lines it printed, each with its arrival."""

    def __init__(self, binary, data, script_file, clock, seed, log_file):
        self.lines = []
        self.started = time.monotonic()
        self._err = open(log_file, "wb")
        self.proc = subprocess.Popen(
            [binary, "--headless", "--live", "--script", script_file, "--data-dir", data,
             "--scene", "1", "--clock", clock, "--seed", str(seed)],
            stdout=subprocess.PIPE, stderr=self._err)
        self.first = threading.Event()
        self._arrived = threading.Condition()
        self._ended = False
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()

    def _read(self):
        pending = b""
        while True:
            chunk = self.proc.stdout.read1(1 << 16)
            if not chunk:
                break
            pending += chunk
            while b"\n" in pending:
                line, pending = pending.split(b"\n", 1)
                with self._arrived:
                    self.lines.append((time.monotonic(), json.loads(line)))
                    self._arrived.notify_all()
                self.first.set()
        # A line cut by the kill is not a dump the test saw.
        with self._arrived:
            self._ended = True
            self._arrived.notify_all()
        self.first.set()

    def wait_for(self, tag, timeout):
        """True once the dump of that tag has arrived; false when the output ended first."""
        deadline = time.monotonic() + timeout
        with self._arrived:
            while not any(d.get("tag") == tag for _, d in self.lines):
                left = deadline - time.monotonic()
                if self._ended or left <= 0:
                    return False
                self._arrived.wait(left)
            return True

    def finish(self, timeout=None):
        """The exit status; None when the game was still running after timeout seconds (it is
        killed then)."""
        hung = False
        try:
            self.proc.wait(timeout)
        except subprocess.TimeoutExpired:
            hung = True
            self.proc.kill()
            self.proc.wait()
        self._reader.join()
        self._err.close()
        return None if hung else self.proc.returncode


def run_command(args):
    r = subprocess.run(args, capture_output=True)
    return r.returncode, r.stdout.decode("utf-8", "replace"), r.stderr.decode("utf-8", "replace")


# ---- Checks ----

class Expectation:
    """What the first dump of the next run must and may show."""

    def __init__(self, script=None, last_dump=None):
        self.required = {}  # dialog -> why it must be offered again
        self.possible = set()  # dialogs that may be offered
        # The run whose end this is about, to show with a failure.
        self.script = script
        self.last_dump = last_dump

    def carry(self, other):
        self.required.update(other.required)
        self.possible |= other.possible | set(other.required)
        self.script = self.script or other.script
        self.last_dump = self.last_dump or other.last_dump


class Worker:
    def __init__(self, index, args, rng, work, report):
        self.index = index
        self.args = args
        self.rng = rng
        self.data = os.path.join(work, "worker%d" % index, "data")
        self.work = os.path.dirname(self.data)
        self.report = report
        self.cycle = 0
        self.clock_ms = int(datetime.datetime(2027, 1, 4, 9, 0, tzinfo=datetime.timezone.utc)
                            .timestamp() * 1000)
        self.expect = None
        self.last_moment = None  # the latest game moment the last run reached, as far as known
        self.current = None  # the game process of the cycle
        self.cycle_info = None

    # -- store commands --

    def dump_store(self):
        status, out, err = run_command([self.args.binary, "--dump-store", "--data-dir", self.data])
        store = None
        if status == 0:
            try:
                store = json.loads(out)
            except ValueError:
                store = None
        return status, store, out, err

    def import_store(self, store):
        path = os.path.join(self.work, "import.json")
        with open(path, "w", encoding="utf-8") as f:
            json.dump(store, f)
        status, _, err = run_command([self.args.binary, "--import-store", path,
                                      "--data-dir", self.data])
        if status != 0:
            raise RuntimeError("cannot import a store: " + err.strip())

    def fresh(self):
        store = fresh_store(self.rng, self.clock_ms / 1000.0)
        self.import_store(store)
        self.expect = None
        self.last_moment = None

    def bump_experience(self, store):
        # Every run's first merge levels up, so level-ups keep coming; nothing else changes.
        try:
            pair = json.loads(store.get("experience", ""))
            level = int(pair["level"])
            near = near_level_up(level)
            if float(pair.get("experience", 0.0)) < near:
                store = dict(store)
                store["experience"] = json.dumps({"level": level, "experience": near})
                self.import_store(store)
        except (ValueError, KeyError, TypeError):
            pass

    # -- the loop --

    def loop(self):
        os.makedirs(self.work, exist_ok=True)
        self.fresh()
        while not self.report.done():
            self.cycle += 1
            if self.cycle > 1 and (self.cycle - 1) % self.args.fresh_every == 0:
                # The offers left by the last kill are checked before the progress is replaced.
                self.verify_only()
                self.fresh()
            else:
                status, store, _, _ = self.dump_store()
                if store is not None and self.cycle > 1:
                    self.bump_experience(store)
            self.one_cycle()

    def choose_start(self, store):
        played = packed_seconds(store["last_play_time"]) if "last_play_time" in store else None
        # Never before the moment the last run reached: a clock does not go back.
        known = [x for x in (played, self.last_moment) if x is not None]
        base = max(known) if known else self.clock_ms / 1000.0
        kind = self.rng.choices(["short", "minutes", "hours"], [45, 30, 25])[0]
        gap = {"short": lambda: self.rng.uniform(1.0, 50.0),
               "minutes": lambda: self.rng.uniform(70.0, 900.0),
               "hours": lambda: self.rng.uniform(900.0, 8 * 3600.0)}[kind]()
        start_ms = int(math.ceil((base + gap) * 1000))
        away = start_ms / 1000.0 - played if played is not None else None
        if away is not None and abs(away - OFFLINE_THRESHOLD) < THRESHOLD_MARGIN:
            start_ms += int(2 * THRESHOLD_MARGIN * 1000)
            away += 2 * THRESHOLD_MARGIN
        self.clock_ms = start_ms
        return start_ms, away

    def verify_only(self):
        if self.expect is None:
            return
        status, store, _, _ = self.dump_store()
        if store is None:
            return
        start_ms, away = self.choose_start(store)
        script = Script()
        script.add({"frames": 2}, "frames", dur=2 * FRAME)
        script.add({"quit": True}, "quit")
        run = self.start(script, start_ms)
        status = run.finish(timeout=30.0)
        dumps = [d for _, d in run.lines]
        if status != 0 or not dumps:
            self.fail("exit", "a run of two frames ended with status %s and %d dumps: %s" %
                      (status, len(dumps), read_text(os.path.join(self.work, "stderr.txt"))),
                      None, script, store)
            return
        self.check_first_dump(dumps, away, script, store)

    def start(self, script, start_ms):
        path = os.path.join(self.work, "script.json")
        with open(path, "w", encoding="utf-8") as f:
            json.dump(script.steps, f)
        self.current = Run(self.args.binary, self.data, path, iso_text(start_ms),
                           self.rng.randrange(1 << 32), os.path.join(self.work, "stderr.txt"))
        return self.current

    def one_cycle(self):
        self.cycle_info = None
        status, before, out, err = self.dump_store()
        if before is None:
            self.fail("opens", "the store does not open before a run: status %d %s" %
                      (status, err.strip()), None, None, out)
            self.fresh()
            return
        start_ms, away = self.choose_start(before)
        offline_expected = (away is not None and away > OFFLINE_THRESHOLD) or (
            self.expect is not None and OFFLINE in self.expect.required)
        # Most kills come within seconds of the start, where the offers and the videos of a run
        # are; some much later; some are aimed at a step that pays, charges or settles an offer,
        # which lasts only a few frames. A run left to quit is kept short.
        plan = self.rng.choices(["early", "quit", "kill", "aimed"], [4, 12, 60, 24])[0]
        delay = (self.rng.uniform(0.0, 3.0) if self.rng.random() < 0.85
                 else self.rng.uniform(3.0, 15.0))
        budget = self.rng.uniform(1.0, 5.0) if plan == "quit" else delay + 4.0
        # An aimed kill picks its kind of step first, and the script is sure to hold one.
        aim_kind = (self.rng.choices(["purchase", "settle", "drag"], [5, 3, 2])[0]
                    if plan == "aimed" else None)
        first = {"purchase": self.rng.choice((coin_shop_episode, crystal_shop_episode)),
                 "drag": merge_episode}.get(aim_kind)
        watch_limit = {"quit": budget, "aimed": 4.0}.get(plan)
        script = make_script(self.rng, before, offline_expected, budget,
                             watch_limit=watch_limit, first=first)
        aim = None
        if plan == "aimed":
            # Steps right after a dump line, so the kill can be timed from its arrival.
            aims = [i for i, info in enumerate(script.info)
                    if critical(info) and "dump" in script.steps[i - 1]]
            aims = [i for i in aims if critical(script.info[i]) == aim_kind] or aims
            if aims:
                aim = self.rng.choice(aims)
            else:
                plan = "kill"
        self.cycle_info = {"script": script, "stderr": ""}
        run = self.start(script, start_ms)
        killed = False
        if plan == "early":
            time.sleep(self.rng.uniform(0.0, 0.05))
        elif plan == "aimed":
            if run.wait_for(script.steps[aim - 1]["dump"], script.duration() + 10.0):
                # Within the step's frames (a frame takes its 1/60 s of wall time).
                time.sleep(self.rng.uniform(0.0, script.info[aim]["dur"] + FRAME))
        else:
            if not run.first.wait(10.0) or not run.lines and run.proc.poll() is None:
                self.fail("exit", "no dump line within 10 s of the start", None, script, None)
            elif plan == "kill":
                time.sleep(delay)
        if plan != "quit" and run.proc.poll() is None:
            run.proc.send_signal(signal.SIGKILL)
            killed = True
        # A game that does not end its script in twice its time and more is stuck.
        status = run.finish(timeout=2 * script.duration() + 30.0)
        if killed and status != -signal.SIGKILL:
            killed = False  # it ended by itself in the same moment
        seen = run.lines
        dumps = [d for _, d in seen]
        cycle = {"script": script, "stderr": read_text(os.path.join(self.work, "stderr.txt"))}
        self.cycle_info = cycle
        if status is None:
            self.fail("exit", "the game was still running %.0f s after its script's end" %
                      (script.duration() + 30.0), dumps[-1] if dumps else None, script, None)
        elif not killed and status != 0:
            self.fail("exit", "the game ended with status %s without being killed: %s" %
                      (status, cycle["stderr"].strip()[-2000:]), None, None, None)
        self.report.count_run(killed, cycle["stderr"])
        if killed:
            self.report.tick()
        # Whatever ended the game other than its own quit counts as a kill for the checks.
        killed = killed or status != 0

        if dumps:
            self.check_first_dump(dumps, away, script, before)
        status, store, out, err = self.dump_store()
        if store is None:
            self.fail("opens", "--dump-store after the %s: status %d, %s" %
                      ("kill" if killed else "quit", status, (err or out).strip()[:500]),
                      dumps[-1] if dumps else None, script, out)
            self.fresh()
            return
        self.check_store(store, dumps, seen, script, killed, start_ms, away, before)
        if self.args.trace:
            last = dumps[-1]["tag"] if dumps else None
            after = next((json.dumps(script.steps[i + 1]) for i, st in enumerate(script.steps)
                          if last and st.get("dump") == last and i + 1 < len(script.steps)),
                         None)
            print("kill_test: worker %d cycle %d: %s%s, %s, last dump %s, then %s" %
                  (self.index, self.cycle, plan,
                   " at " + json.dumps(script.steps[aim]) if aim is not None else "",
                   "killed" if killed else "status %s" % status, last, after), flush=True)

    # -- checks --

    def fail(self, check, message, last_dump, script, store, kind=None, before=None):
        self.report.fail(check, "worker %d cycle %d: %s" % (self.index, self.cycle, message),
                         script, last_dump, store, self.cycle_info, kind, before)

    def check_first_dump(self, dumps, away, script, store_before):
        expect = self.expect
        first = dumps[0]
        on = set(first.get("dialogs", []))
        # No time away is owed for a field that earns nothing, though an offer left pending
        # still is.
        pending = expect is not None and OFFLINE in expect.required
        if away is not None and not earns(store_before) and not pending:
            self.report.skip("offline: nothing stored earns")
        elif away is not None:
            maybe = expect is not None and OFFLINE in expect.possible
            if (away > OFFLINE_THRESHOLD or pending) and OFFLINE not in on:
                self.fail("offline", "no offline offer at the start, though %s" %
                          ("%.1f s passed since the stored play time" % away
                           if away > OFFLINE_THRESHOLD else expect.required[OFFLINE]),
                          first, script, store_before,
                          "missing after more than 60 s away" if away > OFFLINE_THRESHOLD
                          else "a pending offer missing", expect)
            elif away < OFFLINE_THRESHOLD and not pending and not maybe and OFFLINE in on:
                self.fail("offline", "an offline offer at the start, though only %.1f s passed "
                          "since the stored play time and none was pending" % away,
                          first, script, store_before, "offered though nothing was owed", expect)
        self.check_lessons_at_start(first, script, store_before, expect)
        if expect is None:
            expect = Expectation()
        for dialog in (LEVEL_UP, TIME_WARP):
            if dialog in expect.required and dialog not in on:
                self.fail("reward", "%s is not offered again at the start, though %s" %
                          (dialog, expect.required[dialog]), first, script, store_before,
                          "%s not offered again" % dialog, expect)
            elif dialog in on and dialog not in expect.required and dialog not in expect.possible:
                self.fail("reward", "%s is offered at the start, though no such offer can have "
                          "been pending" % dialog, first, script, store_before,
                          "%s offered though nothing was owed" % dialog, expect)

    def check_lessons_at_start(self, first, script, store_before, expect):
        state = first.get("tutorial")
        if in_lessons(store_before) and state != "TutorialStep01":
            self.fail("lessons", "the first lessons were under way (%s) and the start is %s, "
                      "not step 1" % ("a new field" if "field_rows" not in store_before else
                                      "\"tutorial_complete\" 0", state),
                      first, script, store_before, "lessons under way not started again",
                      expect)
        elif not in_lessons(store_before) and state in FIRST_LESSONS:
            self.fail("lessons", "the first lessons run (%s) though the store holds them "
                      "complete" % state, first, script, store_before,
                      "complete lessons run again", expect)
        left = store_before.get("tutorial04") == 1 and store_before.get("tutorial05") != 1
        if left and (first.get("store") or {}).get("tutorial04") == 1 and state not in SHOP_LESSON:
            self.fail("lessons", "a shop lesson left unfinished still blocks itself at the start "
                      "(\"tutorial04\" 1, %s)" % state, first, script, store_before,
                      "shop lesson left blocked", expect)

    def check_lesson_keys(self, store, last, nxt, script):
        complete = store.get("tutorial_complete")
        if complete not in (0, 1, None):
            self.fail("lessons", "stored \"tutorial_complete\" is %r" % complete, last, script,
                      store)
        if store.get("tutorial05") == 1 and store.get("tutorial04") != 1:
            self.fail("lessons", "the shop lesson is stored complete but not started", last,
                      script, store)
        if last is None:
            return
        shown_complete = (last.get("store") or {}).get("tutorial_complete")
        if complete == 1 and shown_complete == 0 and not (
                last.get("tutorial") == "TutorialStep03" and nxt["kind"] == "drag"):
            self.fail("lessons", "the tutorial is stored complete, though the last dump showed "
                      "it under way (%s) and the step after it (%s) cannot merge" %
                      (last.get("tutorial"), describe(nxt)), last, script, store)
        if complete == 0 and shown_complete == 1:
            self.fail("lessons", "a complete tutorial is stored as under way again", last,
                      script, store)

    def check_store(self, store, dumps, seen, script, killed, start_ms, away, before):
        """before is the store the run started on."""
        last = dumps[-1] if dumps else None
        # Which step followed the last dump: the one that ran when the kill came.
        step_index = None
        if last is not None:
            tag_index = next(i for i, s in enumerate(script.steps)
                             if s.get("dump") == last["tag"])
            step_index = tag_index + 1 if tag_index + 1 < len(script.steps) else None
        nxt = script.info[step_index] if step_index is not None else {"kind": "quit",
                                                                      "target": None,
                                                                      "dur": 0.0}
        before_last = None
        if last is not None:
            tag_index = next(i for i, s in enumerate(script.steps)
                             if s.get("dump") == last["tag"])
            if tag_index > 0:
                before_last = script.info[tag_index - 1]

        self.report.count_state(killed, last, nxt)
        self.check_lesson_keys(store, last, nxt, script)

        # balances: finite and not negative
        stored = balances_of_store(store)
        for key in CURRENCIES:
            if not math.isfinite(stored[key]) or stored[key] < 0:
                self.fail("balances", "stored %s is %r" % (key, store.get(key)), last, script,
                          store)

        # field: every element on a cell, no cell twice
        cells = stored_cells(store)
        elements = stored_elements(store)
        if elements is None:
            self.fail("field", "stored elements do not read: %r" % store.get("elements"),
                      last, script, store)
            elements = []
        places = collections.Counter((x, y) for x, y, _, _, _ in elements)
        for (x, y), n in places.items():
            if n > 1:
                self.fail("field", "%d elements stand on cell (%d, %d)" % (n, x, y), last,
                          script, store)
            if (x, y) not in cells:
                self.fail("field", "an element stands on (%d, %d), which the stored field "
                          "does not have" % (x, y), last, script, store)

        if last is None:
            # Killed before the first dump: the offers this run was to show are still owed.
            nxt_expect = Expectation(script.steps, None)
            if self.expect is not None:
                nxt_expect.carry(self.expect)
            # The start counted an offer only if its field earned: with boxes and chests alone
            # it counted nothing, and the next start owes nothing for the time away either.
            if away is not None and away > OFFLINE_THRESHOLD and earns(before):
                nxt_expect.required[OFFLINE] = "the run before was killed while starting, " \
                    "%.1f s after the stored play time" % away
            nxt_expect.possible.add(OFFLINE)
            self.expect = nxt_expect
            self.last_moment = start_ms / 1000.0
            return

        self.check_elements(store, elements, last, nxt, script)

        # play time: every commit carries it, at most a second old
        last_clock = iso_seconds(last["clock"])
        if "last_play_time" not in store:
            self.fail("play-time", "no play time stored", last, script, store)
        else:
            played = packed_seconds(store["last_play_time"])
            if played < last_clock - PLAY_TIME_SLACK:
                self.fail("play-time", "the stored play time is %.2f s older than the game "
                          "clock of the last dump (%s): that time will be paid again as time "
                          "away" % (last_clock - played, last["clock"]), last, script, store)

        # lost: balances not below the last dump's
        spends = spending(nxt)
        tolerance = {"coins": 0.0}
        for key in ("Inanimate", "Life"):
            rates = [rate_upper((d.get("labels") or {}).get("ProfitRateIndicator" + key))
                     for d in dumps]
            known = [r for r in rates if r is not None]
            tolerance[key] = max(known) * PROFIT_PERIOD if known else float("inf")
            if not killed:
                tolerance[key] = 0.0  # a quit commits everything
        for key in CURRENCIES:
            if key in spends:
                self.report.skip("lost: %s, which the step after the last dump may spend" % key)
                continue
            shown_value = last["balances"][key]
            missing = shown_value - stored[key]
            slack = 1e-9 * max(abs(shown_value), 1.0)
            if missing > tolerance[key] + slack:
                self.fail("lost", "stored %s %.6g is %.6g below the last dump's %.6g (allowed "
                          "%.6g: %s)" % (key, stored[key], missing, shown_value, tolerance[key],
                                         "one income sweep" if key != "coins" and killed
                                         else "nothing"), last, script, store,
                          "%s after a %s" % (key, "kill" if killed else "quit"))

        # level: the experience commits with its frame
        level = level_of_store(store)
        shown_level = last["level"]["level"]
        allowed = {shown_level, shown_level + 1} if raises_level(nxt, last) else {shown_level}
        if level not in allowed:
            self.fail("level", "stored level %s, the last dump showed %d" % (level, shown_level),
                      last, script, store)

        nxt_expect = Expectation(script.steps, last)
        self.expect_offers(last, nxt, before_last, nxt_expect, killed)
        self.check_purchase(store, last, nxt, nxt_expect, script)
        self.expect = nxt_expect
        moment = last_clock
        if killed:
            arrived = seen[-1][0]
            moment += min(max(time.monotonic() - arrived, 0.0), nxt["dur"] + 0.1)
        self.last_moment = moment

    def check_elements(self, store, elements, last, nxt, script):
        stored = collections.Counter((t, i, b) for _, _, t, i, b in elements)
        shown_elements = dump_elements(last)
        removed = shown_elements - stored
        added = stored - shown_elements
        if nxt["kind"] == "drag":
            for (t, i, b), n in list(removed.items()):
                if b == 0 and n >= 2 and added[(t, i + 1, 0)] > 0:
                    removed[(t, i, b)] -= 2
                    added[(t, i + 1, 0)] -= 1
                    break
        # A drag that starts on a boxed element unpacks it as a tap does: the element takes the
        # release (its press started there), and a boxed element is not dragged.
        if nxt["kind"] in ("tap", "tapCell", "drag"):
            for (t, i, b), n in list(removed.items()):
                if b != 0 and n > 0 and added[(t, i, 0)] > 0:
                    removed[(t, i, b)] -= 1
                    added[(t, i, 0)] -= 1
                    break
        if nxt["dur"] > 0:
            # Chests drop by themselves and shop goods arrive boxed.
            for key in list(added):
                if key[2] != 0:
                    del added[key]
        removed = +removed
        added = +added
        if removed or added:
            self.fail("field", "the stored elements differ from the last dump's beyond what the "
                      "step after it (%s) can do: missing %s, extra %s" %
                      (describe(nxt), sorted(removed.elements()), sorted(added.elements())),
                      last, script, store)

    def expect_offers(self, last, nxt, before_last, expect, killed):
        on = shown(last)
        kind, target = nxt["kind"], nxt["target"]
        screen, placement, reward_in = video(last)
        for dialog in REWARD_DIALOGS:
            settles = kind == "tap" and target in SETTLING_TAPS[dialog]
            if dialog in VIDEO_PLACEMENT and screen == "rewarded" and \
                    placement == VIDEO_PLACEMENT[dialog]:
                # The video pays when it ends; only a step that ends before that leaves the offer
                # surely open.
                if reward_in is None or reward_in <= nxt["dur"] + 0.1:
                    settles = True
            if dialog in on:
                expect.possible.add(dialog)
                if not settles:
                    expect.required[dialog] = "it was open at the %s (dump %s%s), and the step " \
                        "after that dump (%s) cannot settle it" % (
                            "kill" if killed else "quit", last["tag"],
                            ", its video on screen" if screen == "rewarded" and
                            placement == VIDEO_PLACEMENT.get(dialog) else "", describe(nxt))
        # A merge or an element bought may level up, and a level-up just before the dump may be
        # on its way.
        if raises_level(nxt, last) or (before_last is not None and
                                       raises_level(before_last, last)):
            expect.possible.add(LEVEL_UP)
        if kind == "tap" and target and target.startswith("CoinShopItem_time_warp"):
            expect.possible.add(TIME_WARP)

    def check_purchase(self, store, last, nxt, expect, script):
        target = nxt["target"] or ""
        if nxt["kind"] != "tap" or not target.startswith("CoinShopItem_"):
            return
        good = target[len("CoinShopItem_"):]
        price = float(COMMODITIES[good]["price"])
        charged = last["balances"]["coins"] - balances_of_store(store)["coins"]
        commodity = COMMODITIES[good]
        if abs(charged) < 1e-9:
            if commodity["type"] == "MULTIPLIER_FOR_COINS" and \
                    int(store.get("multiplier", 0)) != int(last["multiplier"]["constant"]):
                self.fail("purchase", "%s was granted without its coins" % good, last, script,
                          store)
            if commodity["type"] == "TIMEWARP_FOR_COINS" and TIME_WARP not in shown(last):
                expect.possible.discard(TIME_WARP)
            return
        if abs(charged - price) > 1e-9:
            self.fail("purchase", "%s charged %g coins; its price is %g" % (good, charged, price),
                      last, script, store)
            return
        if commodity["type"] == "MULTIPLIER_FOR_COINS":
            # Set to the good's value without a running boost, else added to the permanent one.
            value = int(commodity["value"])
            granted = {value, int(last["multiplier"]["constant"]) + value}
            if int(store.get("multiplier", 0)) not in granted:
                self.fail("purchase", "%s was charged and the stored multiplier is %s" %
                          (good, store.get("multiplier")), last, script, store)
        else:
            expect.required[TIME_WARP] = "its %g coins were charged when the kill came during " \
                "its purchase" % price


def critical(info):
    """The kind of a step of a few frames in which something is paid, charged or settled:
    "purchase", "settle" or "drag" (a merge, which may level up); None for other steps."""
    target = info["target"] or ""
    if info["kind"] == "drag":
        return "drag"
    if info["kind"] != "tap":
        return None
    if target.startswith("CoinShopItem_") or target.startswith("CrystalShopItem_"):
        return "purchase"
    if any(target in taps for taps in SETTLING_TAPS.values()) or target.endswith("/ShowAd"):
        return "settle"
    return None


def raises_level(step, dump):
    """Whether the step after the dump may add experience: a merge, an element bought in the
    crystal shop, or one that a rewarded video on screen delivers when it ends."""
    target = step["target"] or ""
    if step["kind"] == "drag" or (step["kind"] == "tap" and target.startswith("CrystalShopItem_")):
        return True
    screen, placement, _ = video(dump)
    return screen == "rewarded" and placement not in VIDEO_PLACEMENT.values() and step["dur"] > 0


def spending(step):
    """The currencies a step may spend."""
    target = step["target"] or ""
    if step["kind"] != "tap":
        return set()
    if target.startswith("CrystalShopItem_") or target == "MessageBoxBuyTile/OK":
        return {"Inanimate", "Life"}
    if target.startswith("CoinShopItem_") or target == OFFLINE + "/GiveX3":
        return {"coins"}
    return set()


def describe(step):
    if step["target"] is None:
        return step["kind"]
    return "%s %s" % (step["kind"], json.dumps(step["target"]))


def brief(dump):
    """A dump without the shop's price list, which no check reads."""
    if not dump:
        return dump
    dump = dict(dump)
    dump.pop("shop", None)
    return dump


def read_text(path):
    try:
        with open(path, encoding="utf-8", errors="replace") as f:
            return f.read()
    except OSError:
        return ""


# ---- Report ----

class Report:
    def __init__(self, total):
        self.total = total
        self.lock = threading.Lock()
        self.kills = 0
        self.quits = 0
        self.states = collections.Counter()
        self.skipped = collections.Counter()
        self.notes = collections.Counter()
        self.failures = collections.OrderedDict()  # check -> [entries]
        self.skips = 0
        self.started = time.monotonic()

    def done(self):
        with self.lock:
            return self.kills >= self.total

    def skip(self, what):
        with self.lock:
            self.skipped[what] += 1

    def tick(self):
        with self.lock:
            self.kills += 1
            if self.kills % 25 == 0 or self.kills == self.total:
                print("kill_test: %d/%d kills, %d failed checks, %.0f s" %
                      (self.kills, self.total, sum(len(v) for v in self.failures.values()),
                       time.monotonic() - self.started), flush=True)

    def count_run(self, killed, stderr):
        with self.lock:
            if not killed:
                self.quits += 1
            # Steps that a dialog covered are expected; anything else the game said is shown.
            for line in stderr.splitlines():
                if line.strip() and not (line.startswith("script: step ") and
                                         " skipped: " in line):
                    self.notes[line[:160]] += 1

    def count_state(self, killed, last, nxt):
        with self.lock:
            if not killed:
                return
            if last is None:
                self.states["while starting (before the first dump)"] += 1
                return
            on = shown(last)
            screen, placement, _ = video(last)
            plain = True
            for dialog in REWARD_DIALOGS:
                if dialog in on:
                    self.states["%s open" % dialog] += 1
                    plain = False
            if TIME_WARP in on:
                label = (last.get("labels") or {}).get(TIME_WARP + "/CloseLabel", "")
                if ":" in label:
                    self.states["time-warp count-down running"] += 1
            if screen is not None:
                self.states["%s video on screen (%s)" % (screen, placement)] += 1
                plain = False
            for dialog in (CRYSTAL_SHOP, COIN_SHOP):
                if dialog in on:
                    self.states["%s open" % dialog] += 1
                    plain = False
            if last.get("tutorial") in FIRST_LESSONS + SHOP_LESSON:
                self.states["in the lesson %s" % last["tutorial"]] += 1
                plain = False
            target = nxt["target"] or ""
            if nxt["kind"] == "tap" and (target.startswith("CrystalShopItem_") or
                                         target.startswith("CoinShopItem_")):
                self.states["during a purchase (%s)" % target.split("_")[0]] += 1
                plain = False
            if plain:
                self.states["plain play"] += 1

    def fail(self, check, message, script, last_dump, store, cycle, kind, before):
        with self.lock:
            self.failures.setdefault(check, []).append(
                {"message": message, "script": script.steps if script else None,
                 "dump": last_dump, "store": store, "kind": kind,
                 "stderr": cycle["stderr"] if cycle else "",
                 "before": (before.script, before.last_dump) if before else None})

    def print_summary(self, seconds):
        print()
        print("kill_test summary: %d kills, %d quits, %d failed checks, %.0f s" %
              (self.kills, self.quits, sum(len(v) for v in self.failures.values()), seconds))
        print("kills landed in:")
        for state, n in sorted(self.states.items(), key=lambda kv: (-kv[1], kv[0])):
            print("  %5d  %s" % (n, state))
        if self.skipped:
            print("checks skipped:")
            for what, n in sorted(self.skipped.items()):
                print("  %5d  %s" % (n, what))
        if self.notes:
            print("the game's other lines on standard error:")
            for line, n in self.notes.most_common(10):
                print("  %5d  %s" % (n, line))
        if not self.failures:
            print("every check held")
            return
        print("failed checks:")
        for check, entries in self.failures.items():
            print("  %5d  %s, e.g. %s" % (len(entries), check, entries[0]["message"]))
            kinds = collections.Counter(e["kind"] for e in entries if e["kind"])
            for kind, n in kinds.most_common():
                print("         %5d  %s" % (n, kind))
        for check, entries in self.failures.items():
            e = entries[0]
            print()
            print("==== first failure of %s: %s" % (check, e["message"]))
            if e["before"]:
                print("the run before, which the kill or quit ended:")
                print("  script:", json.dumps(e["before"][0]))
                print("  its last dump:", json.dumps(brief(e["before"][1])))
                print("this run (its first dump is the one checked):")
            print("script:", json.dumps(e["script"]))
            print("last dump:", json.dumps(brief(e["dump"])))
            print("store:", json.dumps(e["store"]) if not isinstance(e["store"], str)
                  else e["store"])
            if e["stderr"].strip():
                print("game's standard error:", e["stderr"].strip()[-3000:])


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--binary", default=os.path.join(REPO, "build", "release", "mergegame"))
    parser.add_argument("--kills", type=int, default=200)
    parser.add_argument("--workers", type=int, default=4)
    parser.add_argument("--seed", type=int, default=None)
    parser.add_argument("--fresh-every", type=int, default=6,
                        help="cycles between imports of a fresh progress")
    parser.add_argument("--keep", default=None, help="keep the data folders in this folder")
    parser.add_argument("--trace", action="store_true",
                        help="one line per run: how it ended and the step the kill cut")
    args = parser.parse_args()
    if not os.access(args.binary, os.X_OK):
        print("kill_test: no game binary at %s" % args.binary, file=sys.stderr)
        return 2
    if args.kills < 1 or args.workers < 1 or args.fresh_every < 1:
        print("kill_test: --kills, --workers and --fresh-every need at least 1", file=sys.stderr)
        return 2
    seed = args.seed if args.seed is not None else random.randrange(1 << 31)
    print("kill_test: %d kills over %d workers, seed %d" % (args.kills, args.workers, seed),
          flush=True)
    work = args.keep or tempfile.mkdtemp(prefix="mergegame-kill-")
    report = Report(args.kills)
    workers = []
    for i in range(args.workers):
        # The workers share the count, so none idles while another still has kills to do.
        workers.append(Worker(i, args, random.Random(seed * 1000 + i), work, report))
    errors = []

    def run(worker):
        try:
            worker.loop()
        except Exception as e:  # a fault of the tool itself must not pass as a clean run
            errors.append("worker %d: %s\n%s" % (worker.index, e, traceback.format_exc()))
            if worker.current is not None and worker.current.proc.poll() is None:
                worker.current.proc.kill()

    threads = [threading.Thread(target=run, args=(w,)) for w in workers]
    started = time.monotonic()
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    report.print_summary(time.monotonic() - started)
    if not args.keep:
        shutil.rmtree(work, ignore_errors=True)
    for e in errors:
        print("kill_test: " + e, file=sys.stderr)
    return 1 if report.failures or errors else 0


if __name__ == "__main__":
    sys.exit(main())
