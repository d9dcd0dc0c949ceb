#!/usr/bin/env python3
"""Draws one histogram of the command intervals per sender and Step of a bench run (intervals.png).

Usage: plot_intervals.py RESULTS_DIR
"""
import glob
import os
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402


def main():
    directory = sys.argv[1]
    runs = []
    for path in sorted(glob.glob(os.path.join(directory, "*.intervals"))):
        with open(path) as f:
            values = [float(line) for line in f if line.strip()]
        if values:
            runs.append((os.path.basename(path)[: -len(".intervals")], values))
    if not runs:
        return
    fig, axes = plt.subplots(len(runs), 1, figsize=(8, 2.2 * len(runs)), squeeze=False)
    for ax, (name, values) in zip(axes[:, 0], runs):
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
