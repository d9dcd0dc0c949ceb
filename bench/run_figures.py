"""Figures over the repeated runs of a bench scenario: median and range, and verdicts taken on the
median of the per-run ratios, so that one noisy run does not decide a verdict alone."""
import math
import re
import statistics


def spread(values):
    """(median, lowest, highest) of the values that are there (None are left out), or None."""
    present = [v for v in values if v is not None]
    if not present:
        return None
    return statistics.median(present), min(present), max(present)


def fmt_spread(values, digits=0, scale=1.0):
    """'median [lowest-highest]', each times scale; '-' for no values; one value alone as is."""
    s = spread(values)
    if s is None:
        return "-"
    median, low, high = (v * scale for v in s)
    if sum(v is not None for v in values) == 1:
        return f"{median:.{digits}f}"
    return f"{median:.{digits}f} [{low:.{digits}f}-{high:.{digits}f}]"


def total(values):
    """The sum of a run's figures over its turns; None where a turn lacks it or there is none."""
    if not values or any(v is None for v in values):
        return None
    return sum(values)


def ratios(numerators, denominators):
    """Per-run ratios where both runs are there and the denominator is not 0."""
    return [n / d if n is not None and d else None for n, d in zip(numerators, denominators)]


def differences(minuends, subtrahends):
    """Per-run differences where both runs are there."""
    return [m - s if m is not None and s is not None else None
            for m, s in zip(minuends, subtrahends)]


def per_run(combine, *figures):
    """combine (sum, max, ...) of each run's figures across the lists, leaving out those that are
    not there; None for a run without any."""
    out = []
    for run in zip(*figures):
        present = [v for v in run if v is not None]
        out.append(combine(present) if present else None)
    return out


def mean_error_percent(mean_ms, step_ms):
    return None if mean_ms is None else abs(mean_ms - step_ms) / step_ms * 100


def overran_deadlines(intervals_ms, step_ms):
    """Deadlines that a stall made a sender miss by a whole Step or more, from the intervals at
    the device end: an interval of k Steps and more holds k - 1 of them. The program's rule skips
    such deadlines; a sender that catches up sends them late, bunched. None without intervals."""
    if intervals_ms is None:
        return None
    return sum(max(0, math.floor(v / step_ms) - 1) for v in intervals_ms)


def grid_mean_ms(device):
    """The mean interval per deadline at the device end: the commands' span over their intervals
    and the deadlines skipped, so that a skipped deadline counts in the skip figures alone and
    the mean tells the rate of the grid the sender keeps. None without the figures."""
    if not device or device.get("commands", 0) < 2 or "interval_mean_ms" not in device:
        return None
    intervals = device["commands"] - 1
    return device["interval_mean_ms"] * intervals / (intervals + device.get("skipped_deadlines", 0))


SKIPPED_LABEL = "スキップした周期: "


def program_skipped(driver, program_counts):
    """The program's own count of skipped deadlines from the driver's JSON: the number after
    "スキップした周期: " in pane 0 at disconnect, else in the tooltip of the interval. The program
    names the count only when it is not 0, so without it the count is 0 where the program is
    known to count (program_counts: the label was seen in some run), else unknown (None)."""
    if not driver:
        return None
    for text in (driver.get("pane0_at_disconnect", ""), driver.get("interval_tooltip", "")):
        number = re.search(re.escape(SKIPPED_LABEL) + r"(\d+)", text)
        if number:
            return int(number.group(1))
    return 0 if program_counts else None


def counts_skipped(drivers):
    """Whether any of these driver JSONs shows the program's count of skipped deadlines."""
    return any(SKIPPED_LABEL in d.get("pane0_at_disconnect", "") + d.get("interval_tooltip", "")
               for d in drivers if d)
