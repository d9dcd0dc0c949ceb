"""Figures over the repeated runs of a bench scenario: median and range, and verdicts taken on the
median of the per-run ratios, so that one noisy run does not decide a verdict alone."""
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


def ratios(numerators, denominators):
    """Per-run ratios where both runs are there and the denominator is not 0."""
    return [n / d if n is not None and d else None for n, d in zip(numerators, denominators)]


def mean_error_percent(mean_ms, step_ms):
    return None if mean_ms is None else abs(mean_ms - step_ms) / step_ms * 100


def program_skipped(driver):
    """The program's own count of skipped deadlines from the driver's JSON, or None when the
    program does not report one: the first number in pane 0 after "を切断しました" (the text
    before it holds the port name), else the first number of the interval's tooltip."""
    if not driver:
        return None
    pane = driver.get("pane0_at_disconnect", "")
    _, found, after = pane.partition("を切断しました")
    for text in ((after if found else ""), driver.get("interval_tooltip", "")):
        number = re.search(r"\d+", text)
        if number:
            return int(number.group())
    return None
