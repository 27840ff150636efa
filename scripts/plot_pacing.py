#!/usr/bin/python3
"""Draws pacing.png from a balance-lab run's timeline.csv (mergegame --simulate).

    /usr/bin/python3 scripts/plot_pacing.py DIR

One chart over the game's clock: the player's level (left axis), the field's cells (first right
axis) and the income per second of both crystals (outer right axis, logarithmic: income grows
geometrically with rank). Debian's python3-matplotlib (scripts/deps.sh) draws it.
"""
import csv
import os
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402


def main(folder):
    rows = []
    with open(os.path.join(folder, "timeline.csv"), newline="") as f:
        rows = list(csv.DictReader(f))
    if not rows:
        print("plot_pacing: timeline.csv has no rows", file=sys.stderr)
        return 1

    def clock_days(row):
        hours, minutes = row["clock"].split(":")
        return int(row["day"]) + (int(hours) + int(minutes) / 60.0) / 24.0

    x = [clock_days(r) for r in rows]
    span = x[-1] - x[0]
    if span < 2:
        x = [(v - x[0]) * 24.0 for v in x]
        xlabel = "hours of the game's clock from the first visit"
    else:
        xlabel = "days of the game's clock"
    level = [int(r["level"]) for r in rows]
    cells = [int(r["cells"]) for r in rows]
    blue = [float(r["blue_per_second"]) for r in rows]
    violet = [float(r["violet_per_second"]) for r in rows]

    fig, ax_level = plt.subplots(figsize=(10, 5.5), dpi=110)
    fig.subplots_adjust(right=0.78)
    ax_cells = ax_level.twinx()
    ax_income = ax_level.twinx()
    ax_income.spines["right"].set_position(("axes", 1.13))

    # Closed hours between visits are drawn as gaps-free steps: the numbers hold while closed.
    l1, = ax_level.step(x, level, where="post", color="#1f3b73", lw=2, label="level")
    l2, = ax_cells.step(x, cells, where="post", color="#2e7d32", lw=1.6, label="field cells")
    positive = [(a, b, c) for a, b, c in zip(x, blue, violet) if b > 0 or c > 0]
    lines = [l1, l2]
    if positive:
        px = [p[0] for p in positive]
        l3, = ax_income.plot(px, [max(p[1], 1e-3) for p in positive], color="#1e88e5", lw=1.2,
                             label="blue crystals per second")
        l4, = ax_income.plot(px, [max(p[2], 1e-3) for p in positive], color="#8e24aa", lw=1.2,
                             label="violet crystals per second")
        ax_income.set_yscale("log")
        lines += [l3, l4]
    ax_level.set_xlabel(xlabel)
    ax_level.set_ylabel("level")
    ax_cells.set_ylabel("field cells")
    ax_income.set_ylabel("income per second (log)")
    ax_level.grid(True, alpha=0.3)
    title = os.path.basename(os.path.normpath(folder))
    with open(os.path.join(folder, "report.md")) as f:
        first = f.readline().strip().lstrip("# ")
    ax_level.set_title(first or title)
    ax_level.legend(lines, [l.get_label() for l in lines], loc="upper left", fontsize=8)
    fig.savefig(os.path.join(folder, "pacing.png"))
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    sys.exit(main(sys.argv[1]))
