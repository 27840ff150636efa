#!/usr/bin/env python3
"""The kill test's offline check, fed by the real game: a store is imported, a kill while the game
was starting is put to the checker as the kill test sees one (no dump line), and the next start's
first dump, from the game itself or with its offline offer taken out, is checked.

A field of chests alone (a new player's in the first lessons) earns nothing while the game is
away, so no offer is owed after a kill while starting; a field that earns, or an offer left open
at an earlier kill, is owed one, and its absence fails the check.

Usage: kill_test_checks.py MERGEGAME
"""

import json
import os
import random
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kill_test  # noqa: E402

BINARY = None

# The store of the kill test's first failure of this kind: a 3 x 3 field in the first lessons,
# its only element a chest.
STORE = {
    "GDRP": 1, "Inanimate": "0", "Life": "0", "chest_counter": 1, "coins": "0",
    "elements": "1,2,1,0,2,", "experience": "{\"level\":1,\"experience\":9.0}",
    "field_rows": "3,3,3,", "field_types": "0,1,0,1,0,1,0,1,0,",
    "last_play_time": "-8584025428995705808", "last_save_time": "-8584025429005705808",
    "multiplier": 0, "tutorial_complete": 0,
}
CHESTS_ALONE = "1,2,1,0,2,"
EARNING = "1,2,1,0,0,"  # the same element unpacked
OFFER = json.dumps({"Inanimate": 0.0, "Life": 50.0})

KILLED_AT = 900.0  # seconds after the stored play time
NEXT_START = 1860.6


def two_frames():
    script = kill_test.Script()
    script.add({"frames": 2}, "frames", dur=2 * kill_test.FRAME)
    script.add({"quit": True}, "quit")
    return script


class Args:
    def __init__(self, binary):
        self.binary = binary


class OfflineCheck(unittest.TestCase):
    def check(self, elements, offer=False, pending=False, killed=True, strip=False):
        """The failed checks of the next start on this store: offer stores an offer on screen at
        the end of the run before; pending tells the checker such an offer was open at a kill;
        killed puts a kill while starting in between; strip takes the offer out of the first
        dump."""
        with tempfile.TemporaryDirectory() as work:
            report = kill_test.Report(1)
            worker = kill_test.Worker(0, Args(BINARY), random.Random(1), work, report)
            os.makedirs(worker.work, exist_ok=True)
            store = dict(STORE, elements=elements)
            if offer:
                store["offline_earnings_offer"] = OFFER
            worker.import_store(store)
            _, before, _, _ = worker.dump_store()
            played = kill_test.packed_seconds(before["last_play_time"])
            if pending:
                worker.expect = kill_test.Expectation()
                worker.expect.required[kill_test.OFFLINE] = "it was open at the kill"
            if killed:
                _, after, _, _ = worker.dump_store()
                worker.check_store(after, [], [], two_frames(), True,
                                   int((played + KILLED_AT) * 1000), KILLED_AT, before)
            script = two_frames()
            path = os.path.join(work, "script.json")
            with open(path, "w", encoding="utf-8") as f:
                json.dump(script.steps, f)
            start = kill_test.iso_text(int((played + NEXT_START) * 1000))
            run = subprocess.run([BINARY, "--headless", "--data-dir", worker.data, "--scene", "1",
                                  "--clock", start, "--seed", "3", "--script", path],
                                 capture_output=True, text=True)
            self.assertEqual(run.returncode, 0, run.stderr)
            dumps = [json.loads(line) for line in run.stdout.splitlines()]
            self.assertTrue(dumps)
            self.assertEqual(dumps[0]["tutorial"], "TutorialStep01")
            offered = kill_test.OFFLINE in dumps[0]["dialogs"]
            if strip:
                self.assertTrue(offered, "the game made no offer to take out")
                dumps[0]["dialogs"] = [d for d in dumps[0]["dialogs"] if d != kill_test.OFFLINE]
            worker.check_first_dump(dumps, NEXT_START, script, before)
            return offered, [e["message"] for e in report.failures.get("offline", [])]

    def test_offline_check(self):
        # name, arguments, whether the game offers, whether the check fails
        cases = [
            ("chests alone, killed while starting", dict(elements=CHESTS_ALONE), False, False),
            ("chests alone, no kill", dict(elements=CHESTS_ALONE, killed=False), False, False),
            ("earning, killed while starting", dict(elements=EARNING), True, False),
            ("earning, killed while starting, offer missing",
             dict(elements=EARNING, strip=True), True, True),
            ("earning, no kill, offer missing",
             dict(elements=EARNING, killed=False, strip=True), True, True),
            ("chests alone, an offer left open, killed while starting",
             dict(elements=CHESTS_ALONE, offer=True, pending=True), True, False),
            ("chests alone, an offer left open, killed while starting, offer missing",
             dict(elements=CHESTS_ALONE, offer=True, pending=True, strip=True), True, True),
        ]
        for name, arguments, offers, fails in cases:
            with self.subTest(name):
                offered, failures = self.check(**arguments)
                self.assertEqual(offered, offers)
                self.assertEqual(bool(failures), fails, failures)
                for message in failures:
                    self.assertIn("no offline offer at the start", message)


if __name__ == "__main__":
    if len(sys.argv) < 2 or not os.access(sys.argv[1], os.X_OK):
        print("usage: kill_test_checks.py MERGEGAME", file=sys.stderr)
        sys.exit(2)
    BINARY = os.path.abspath(sys.argv.pop(1))
    unittest.main()
