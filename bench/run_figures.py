"""Figures over a bench series: for the tick scenarios, each sender's turns pooled and judged
where the host did not stall them; for the others, median and range over the runs, and
verdicts taken on the median of the per-run ratios, so that one noisy run does not decide a
verdict alone."""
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


# A series' tick verdicts rest on the turns that the host did not stall; fewer than this many
# and a scenario is not judged.
MIN_JUDGED_TURNS = 10


def stalled_by_host(steal):
    """Whether the steal time of the senders' processor rose during a turn (steal: its reading
    at the turn's start and end, in clock ticks); a machine without steal never rises."""
    return bool(steal) and steal["steal_ticks_at_end"] > steal["steal_ticks_at_start"]


def percentile(ascending, p):
    """Nearest rank, as the device end takes it: the smallest value with at least p % of the
    values at or below it; None for no values."""
    if not ascending:
        return None
    rank = math.ceil(p * len(ascending) / 100 - 1e-9)
    return ascending[min(max(rank, 1), len(ascending)) - 1]


def pool(turns, step_ms):
    """One sender's figures over its turns taken as one: each turn a dict with the device end's
    figures (device), its intervals in ms, the steal in ms and, for the program, its own skip
    count (own_skipped). Percentiles and the mean come from the pooled intervals, counts are
    summed. None without a turn."""
    if not turns:
        return None
    intervals = [v for t in turns for v in t["intervals"]]
    deviations = sorted(abs(v - step_ms) for v in intervals)
    skipped = sum(t["device"].get("skipped_deadlines", 0) for t in turns)
    span = sum(intervals)
    return {
        "turns": len(turns),
        "commands": sum(t["device"].get("commands", 0) for t in turns),
        "interval_mean_ms": span / len(intervals) if intervals else None,
        # Per deadline: a skipped deadline counts in the skip figures alone.
        "grid_mean_ms": span / (len(intervals) + skipped) if intervals else None,
        "deviation_p99_ms": percentile(deviations, 99),
        "deviation_worst_ms": deviations[-1] if deviations else None,
        "skipped_deadlines": skipped,
        "bunched_commands": sum(t["device"].get("bunched_commands", 0) for t in turns),
        "overran": overran_deadlines(intervals, step_ms),
        "own_skipped": total([t.get("own_skipped") for t in turns]),
        "steal_ms": sum(t.get("steal_ms") or 0 for t in turns),
        # Turns of a sender that tells its exit status (the runner) that did not end with 0;
        # None there is a status lost.
        "unclean_exits": sum(t.get("exit_status", 0) != 0 for t in turns),
    }


PAIRED = ("program", "ref")


def sort_rounds(rounds, paired=PAIRED):
    """Splits a scenario's rounds (each a dict of sender kind -> turn, or None where its figures
    are missing) into those judged, those the host stalled and those lacking a paired sender's
    figures. The paired senders' turns of a round (the program's and the reference's unless
    told) leave together, so that the comparison stays paired; the others follow their round."""
    judged, stalled, lacking = [], [], []
    for r in rounds:
        if any(r.get(kind) is None for kind in paired):
            lacking.append(r)
        elif any(stalled_by_host(r[kind].get("steal")) for kind in paired):
            stalled.append(r)
        else:
            judged.append(r)
    return judged, stalled, lacking


def turns_text(n):
    return f"{n} turn" + ("" if n == 1 else "s")


def not_judged_reason(judged, total_turns):
    """Why a scenario is not judged, or None if enough of its turns were judged."""
    if judged >= MIN_JUDGED_TURNS:
        return None
    if total_turns < MIN_JUDGED_TURNS:
        return f"not judged: {turns_text(total_turns)} in the series, {MIN_JUDGED_TURNS} needed"
    return f"not judged: the host stalled {total_turns - judged} of {total_turns} turns"


def pool_senders(rounds, step_ms):
    """Each sender's figures pooled over the rounds (sender kind -> pool, None without turns)."""
    kinds = sorted({kind for r in rounds for kind in r})
    return {kind: pool([r[kind] for r in rounds if r.get(kind)], step_ms) for kind in kinds}


def tick_verdicts(label, pooled, judged_turns, all_turns, step_ms, judged_by_design, no_skips,
                  sender="program", sender_name="program"):
    """The verdicts of one tick scenario on its judged turns' figures pooled (pool_senders): a
    list of dicts with target, value, bound, digits and result (pass, short, reported, not
    measured or why the scenario is not judged). sender: the kind judged against the reference,
    the program unless told; another's targets name it after the label."""
    program, ref = pooled.get(sender) or {}, pooled.get("ref") or {}
    if sender != "program":
        label = f"{label}, {sender_name}"
    reason = not_judged_reason(judged_turns, all_turns) if judged_by_design else None
    out = []

    def verdict(name, value, bound, ok, digits, judged=True):
        if judged and reason:
            result = reason
        elif value is None or bound is None:
            result = "not measured"
        elif not judged:
            result = "reported"
        else:
            result = "pass" if ok(value) else "short"
        out.append({"target": f"{label}: {name}", "value": value, "bound": bound,
                    "digits": digits, "result": result})

    if sender != "program":
        verdict("turns not ended with exit status 0", program.get("unclean_exits"), 0,
                lambda v: v == 0, 0)
    if no_skips:
        verdict("skipped deadlines at the device end", program.get("skipped_deadlines"), 0,
                lambda v: v == 0, 0)
        verdict(f"{sender_name}'s own skip count vs ref's overran",
                program.get("own_skipped"), ref.get("overran"), lambda v: v <= ref["overran"], 0)
    p99 = program.get("deviation_p99_ms"), ref.get("deviation_p99_ms")
    verdict(f"p99 dev, {sender_name} / reference", ratios([p99[0]], [p99[1]])[0], 1.5,
            lambda v: v <= 1.5, 2, judged_by_design)
    verdict("mean interval off Step (%)",
            mean_error_percent(program.get("interval_mean_ms"), step_ms), 0.01,
            lambda v: v <= 0.01, 4, False)
    verdict("mean interval per deadline off Step (%)",
            mean_error_percent(program.get("grid_mean_ms"), step_ms), 0.01,
            lambda v: v <= 0.01, 4, judged_by_design)
    if not judged_by_design:
        verdict("skipped deadlines at the device end", program.get("skipped_deadlines"), 0,
                lambda v: v == 0, 0, False)
    return out


def startup_figures(doc):
    """One run's timed starts (bench/startup_probe's JSON): their number, median and worst in
    ms. A start that wrote nothing or did not exit with 0 makes the worst infinite, so that its
    verdict fails. None without the file or a start."""
    if not doc or not doc.get("startup_ms"):
        return None
    times = doc["startup_ms"]
    present = sorted(v for v in times if v is not None)
    failed_starts = len(times) - len(present) + sum(s != 0 for s in doc.get("exit_statuses", []))
    return {"starts": len(times), "failed": failed_starts,
            "median_ms": statistics.median(present) if present else None,
            "worst_ms": math.inf if failed_starts else present[-1]}


def failed(verdicts):
    """The targets that keep the bench from passing: short, or not judged."""
    return [v["target"] for v in verdicts
            if v["result"] == "short" or v["result"].startswith("not judged")]
