#!/usr/bin/env python3
"""Draws one histogram of the command intervals per sender and scenario of a bench series
(intervals.png), each over all the series' runs and turns.

Usage: plot_intervals.py RESULTS_DIR
"""
import glob
import os
import re
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402


def main():
    directory = sys.argv[1]
    pooled = {}
    for path in sorted(glob.glob(os.path.join(directory, "run*", "*.intervals"))):
        # A tick scenario's turns (NAME_tT) go into one histogram.
        name = re.sub(r"_t\d+$", "", os.path.basename(path)[: -len(".intervals")])
        with open(path) as f:
            pooled.setdefault(name, []).extend(float(line) for line in f if line.strip())
    senders = [(name, values) for name, values in sorted(pooled.items()) if values]
    if not senders:
        return
    fig, axes = plt.subplots(len(senders), 1, figsize=(8, 2.2 * len(senders)), squeeze=False)
    for ax, (name, values) in zip(axes[:, 0], senders):
        ax.hist(values, bins=100, log=True)
        ax.set_title(name, fontsize=9)
        ax.set_xlabel("interval [ms]", fontsize=8)
        ax.tick_params(labelsize=7)
    fig.tight_layout()
    out = os.path.join(directory, "intervals.png")
    fig.savefig(out, dpi=90)
    print(f"histogram: {out}")


if __name__ == "__main__":
    main()
