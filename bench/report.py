#!/usr/bin/env python3
"""Turns the files of one bench series (its runs in run1/, run2/, ...) into a table on stdout and
summary.json. The tick scenarios are judged on the figures of all the series' turns pooled,
leaving out the rounds that the host stalled; every other figure is the median and the range
over the runs, and its verdict is on the median. Exits 0 only if every scenario was judged and
every verdict met, else 1, naming those that were not.

Usage: report.py RESULTS_DIR
"""
import glob
import json
import math
import os
import sys

import run_figures as rf

# Scenarios of a program run followed by its reference sender with the same scheduling.
TICK_SCENARIOS = [
    ("tick_1", "Step 1"),
    ("tick_10", "Step 10"),
    ("tick_100", "Step 100"),
    ("quiet_user", "Step 1, unprivileged"),
    ("busy_root", "Step 1, busy CPU 0, root"),
    ("busy_user", "Step 1, busy CPU 0, unprivileged"),
    ("busy_user_rtkit", "Step 1, busy CPU 0, unpriv., rtkit"),
    ("long_list", "Step 1, 2000 x 255 B + CRC"),
    ("long_list_busy", "Step 1, long list, busy, root"),
    ("long_list_busy_exc", "Step 1, long list, busy, EXC_"),
]
# Normal priority without RealtimeKit is a documented limit: its rows are reported, not judged.
NOT_JUDGED = {"quiet_user", "busy_user"}
# Where real-time priority is had, no deadline may go by without a command.
NO_SKIPS = {"busy_root", "busy_user_rtkit", "long_list_busy", "long_list_busy_exc"}
LOGLIMS = (20, 1000, 100000)
# The senders of every tick scenario's round: the program and the reference, which the verdicts
# compare, and the one-thread reference facing a device that answers nothing, an extra row.
SENDERS = ("program", "ref", "ref_plain")
# The program's core without its window, a sender of some scenarios' rounds too: judged like the
# program against the reference, on the rounds where neither of those two was stalled.
RUNNER = "runner"
SENDER_NAMES = {"program": "program", "ref": "reference", "ref_plain": "ref, no answers",
                RUNNER: "vororuder-run"}


def load(path):
    try:
        with open(path) as f:
            return json.load(f)
    except (FileNotFoundError, json.JSONDecodeError):
        return None


def cyclictest_p99_ms(data):
    """Wake-up latency p99 (nearest rank) in ms from cyclictest's JSON."""
    thread = data["thread"]["0"]
    rank = math.ceil(0.99 * thread["cycles"])
    seen = 0
    for us, n in sorted((int(us), n) for us, n in thread["histogram"].items()):
        seen += n
        if seen >= rank:
            return us / 1000
    return thread["max"] / 1000  # in the overflow beyond the histogram


class Runs:
    """The same file of every run."""

    def __init__(self, directory):
        self.dirs = sorted(glob.glob(os.path.join(directory, "run*")),
                           key=lambda d: int(os.path.basename(d)[3:]))

    def each(self, name):
        return [load(os.path.join(d, name)) for d in self.dirs]

    def rounds(self, key, turns, program_counts):
        """Every round of a tick scenario in the series: for each sender kind its turn's figures
        (sender_turn), or None where they are missing."""
        return [{kind: sender_turn(d, run, turn, f"{key}_{kind}_t{turn}", kind, program_counts)
                 for kind in SENDERS + (RUNNER,)}
                for run, d in enumerate(self.dirs, 1) for turn in range(1, turns + 1)]

    @staticmethod
    def field(docs, key):
        return [d.get(key) if d else None for d in docs]


def main():
    directory = sys.argv[1]
    meta = load(os.path.join(directory, "meta.json"))
    runs = Runs(directory)
    n = len(runs.dirs)
    summary = {"meta": meta, "tick": {}, "receiver": {}, "other": {}, "program": {},
               "rules": {}, "targets": []}

    end = load(os.path.join(directory, "load_at_end.json")) or {}
    print(f"Vororuder bench ({'quick' if meta['quick'] else 'default'} settings, a series of {n} "
          f"run(s) of every scenario), results in {directory}")
    print(f"Load average (1/5/15 min) at start {meta['load_at_start']}, at end "
          f"{end.get('load_at_end', '-')}; {meta['cpus']} processors")
    held = meta.get("wake_latency_us") == 0
    print(f"Processors' wake-up latency: "
          f"{'held at 0 µs (/dev/cpu_dma_latency)' if held else 'as the machine has it'}")
    device_ends = set()
    for path in glob.glob(os.path.join(directory, "run*", "*.json")):
        d = load(path)
        if isinstance(d, dict) and "device_end" in d:
            device_ends.add(d["device_end"])
    print(f"Device end (recorder): {'; '.join(sorted(device_ends)) or '-'}")
    print("Senders on CPU 0; tick figures: the series' turns pooled; the others: median "
          "[lowest-highest] over the runs")

    print()
    print("Tick timing at the device end, each sender's turns pooled (dev = |interval - Step|; "
          "skipped: deadlines without a command; bunched: within Step/4 of the one before; "
          "overran: deadlines a stall made the sender miss by a whole Step or more; steal: CPU 0's "
          "time the host took, in 10-ms steps)")
    print("A turn during which CPU 0's steal time rose was stalled by the host: its round (the "
          "program's and the reference's turns) is shown on its own and left out of the verdicts")
    print(f"  {'scenario':34} {'sender':15} {'turns':>5} {'cmds':>7} {'mean [ms]':>10} "
          f"{'p99 dev [us]':>12} {'worst [us]':>10} {'skipped':>7} {'bunched':>7} "
          f"{'overran':>7} {'own skipped':>11} {'steal [ms]':>10}")
    scheduling_lines = []
    program_counts = rf.counts_skipped(
        load(path) for path in glob.glob(os.path.join(directory, "run*", "*_driver.json")))
    tick_targets = []
    for key, label in TICK_SCENARIOS:
        step = step_of(label)
        rounds = runs.rounds(key, meta["turns"], program_counts)
        if not any(t for r in rounds for t in r.values()):
            continue
        judged, stalled, lacking = rf.sort_rounds(rounds)
        pooled = rf.pool_senders(judged, step)
        print_rounds(label, rounds, judged, stalled, lacking, pooled, SENDERS, step)
        verdicts = rf.tick_verdicts(label, pooled, len(judged), len(rounds), step,
                                    key not in NOT_JUDGED, key in NO_SKIPS)
        runner = None
        if any(r.get(RUNNER) for r in rounds):
            paired = (RUNNER, "ref")
            r_judged, r_stalled, r_lacking = rf.sort_rounds(rounds, paired)
            r_pooled = rf.pool_senders(r_judged, step)
            print_rounds(f"{label}, {SENDER_NAMES[RUNNER]} with the reference", rounds, r_judged,
                         r_stalled, r_lacking, r_pooled, paired, step)
            verdicts += rf.tick_verdicts(label, r_pooled, len(r_judged), len(rounds), step,
                                         key not in NOT_JUDGED, key in NO_SKIPS, RUNNER,
                                         SENDER_NAMES[RUNNER])
            runner = {"judged": len(r_judged), "left_out": len(r_stalled),
                      "without_figures": len(r_lacking),
                      "pooled": {k: r_pooled.get(k) for k in paired}}
        tick_targets += verdicts
        summary["tick"][key] = {
            "label": label, "turns": len(rounds), "judged": len(judged),
            "left_out": [{"run": next(t for t in r.values() if t)["run"],
                          "turn": next(t for t in r.values() if t)["turn"],
                          "steal_ms": {k: t["steal_ms"] for k, t in r.items() if t}}
                         for r in stalled],
            "without_figures": len(lacking), "pooled": pooled, "runner": runner,
            "verdicts": verdicts,
            "per_turn": [{k: {"run": t["run"], "turn": t["turn"], "device": t["device"],
                              "steal": t["steal"], "own_skipped": t["own_skipped"]}
                          for k, t in r.items() if t} for r in rounds]}
        sched_program = sorted({t["driver"].get("scheduling", "?") for r in rounds
                                for t in [r.get("program")] if t and t["driver"]})
        sched_reference = sorted({d.get("scheduling", "?") + (
            f", its reader {d['reader_scheduling']}" if "reader_scheduling" in d else "")
            for r in rounds for t in [r.get("ref")] for d in [t and t["sender"]] if d})
        sched_runner = sorted({t["scheduling"] for r in rounds for t in [r.get(RUNNER)]
                               if t and t["scheduling"]})
        runner_text = f"; vororuder-run {' | '.join(sched_runner)}" if sched_runner else ""
        scheduling_lines.append(f"  {label}: program {' | '.join(sched_program) or '-'}; "
                                f"reference {' | '.join(sched_reference) or '-'}{runner_text}")
    flood = runs.each("flood_tick_program.json")
    if any(flood):
        summary["program"]["tick_under_flood"] = flood
        f = lambda k: Runs.field(flood, k)  # noqa: E731
        print("Step 10 while the device floods, the program alone, one turn per run")
        print(f"  {'':34} {'':15} {'cmds':>6} {'mean [ms]':>10} {'p99 dev [us]':>17} "
              f"{'worst [us]':>19} {'skipped':>13} {'bunched':>13}")
        print(f"  {'':34} {'program':15} "
              f"{median(f('commands'), 0):>6} {median(f('interval_mean_ms'), 4):>10} "
              f"{rf.fmt_spread(f('deviation_p99_ms'), 0, 1000):>17} "
              f"{rf.fmt_spread(f('deviation_worst_ms'), 0, 1000):>19} "
              f"{rf.fmt_spread(f('skipped_deadlines')):>13} "
              f"{rf.fmt_spread(f('bunched_commands')):>13}")
    print("Scheduling the senders ran at (the program: its threads at a real-time policy)")
    print("\n".join(scheduling_lines))
    startups = [rf.startup_figures(d) for d in runs.each("startup.json")]
    summary["program"]["runner_startup"] = startups
    if any(startups):
        f = lambda k: Runs.field(startups, k)  # noqa: E731
        print(f"vororuder-run --once at Step 1: from the fork that execs it to its first command's "
              f"first byte at the device end, {'/'.join(map(str, sorted(set(f('starts')))))} "
              f"starts per run: median {rf.fmt_spread(f('median_ms'), 1)} ms, worst "
              f"{rf.fmt_spread(f('worst_ms'), 1)} ms, starts without a byte or status 0: "
              f"{rf.fmt_spread(f('failed'))}")

    print()
    print("Other senders, for comparison")
    print(f"  {'sender':34} {'Step':>5} {'p99 dev [us]':>17} {'worst [us]':>19}")
    for step in meta["steps"]:
        py = runs.each(f"pyserial_{step}.json")
        if any(py):
            summary["other"][f"pyserial_{step}"] = py
            print(f"  {'pyserial + time.sleep':34} {step:>5} "
                  f"{rf.fmt_spread(Runs.field(py, 'deviation_p99_ms'), 0, 1000):>17} "
                  f"{rf.fmt_spread(Runs.field(py, 'deviation_worst_ms'), 0, 1000):>19}")
        cyc = [cyclictest_p99_ms(c) if c else None for c in runs.each(f"cyclictest_{step}.json")]
        if any(v is not None for v in cyc):
            summary["other"][f"cyclictest_{step}_p99_ms"] = cyc
            print(f"  {'cyclictest wake-up latency p99':34} {step:>5} "
                  f"{rf.fmt_spread(cyc, 0, 1000):>17}")

    windows = os.path.join(directory, "windows")
    if os.path.isdir(windows):
        print()
        print("Windows under Wine, one run (waits round to whole ms there: judge Step 10 only)")
        print(f"  {'sender':34} {'Step':>5} {'cmds':>6} {'mean [ms]':>10} {'p99 dev [us]':>13} "
              f"{'worst [us]':>11} {'skipped':>8}")
        summary["windows"] = {}
        for step in (10, 1):
            for key, label in (("win_program_tick", "program core (auto, CRC)"),
                               ("win_ref_sender", "reference (timeSetEvent)")):
                d = load(os.path.join(windows, f"{key}_{step}.json"))
                if d is None:
                    continue
                summary["windows"][f"{key}_{step}"] = d
                print(f"  {label:34} {step:>5} {d['commands']:>6} {d['interval_mean_ms']:>10.4f} "
                      f"{d['deviation_p99_ms'] * 1000:>13.0f} {d['deviation_worst_ms'] * 1000:>11.0f} "
                      f"{d.get('skipped_deadlines', 0):>8}")
        latency = load(os.path.join(windows, "win_write_latency.json"))
        if latency is not None:
            summary["windows"]["write_during_read"] = latency
            print(f"  a 6-byte write while the receiver's read waits: p50 "
                  f"{latency['write_p50_ms']:.2f} ms, p99 {latency['write_p99_ms']:.2f} ms, "
                  f"worst {latency['write_max_ms']:.2f} ms of {latency['writes']} "
                  f"({latency['failed']} failed)")

    print()
    print("Receiver throughput (the device floods as fast as the receiver takes it)")
    print(f"  {'receiver':34} {'MB/s':>19} {'lost (worst)':>13} {'pattern breaks (worst)':>23}")
    receiver = summary["receiver"]
    for size in (1, 4096):
        readers = runs.each(f"reader_{size}.json")
        devices = runs.each(f"reader_{size}_vorsim.json")
        rates = Runs.field(readers, "bytes_per_s")
        lost = [d["bytes_written"] - r["bytes"] if d and r else None
                for r, d in zip(readers, devices)]
        breaks = Runs.field(readers, "pattern_breaks")
        receiver[f"reads_of_{size}"] = {"bytes_per_s": rates, "lost": lost,
                                        "pattern_breaks": breaks}
        label = "plain loop of one-byte reads" if size == 1 else "loop of 4096-byte reads"
        print_receiver(label, rates, lost, breaks)
    for loglim in LOGLIMS:
        drivers = runs.each(f"receiver_{loglim}_program_driver.json")
        devices = runs.each(f"receiver_{loglim}_program.json")
        rates = Runs.field(devices, "flood_bytes_per_s")
        lost = [d["bytes_written"] - r["bin_bytes"] if d and r and "bin_bytes" in r else None
                for r, d in zip(drivers, devices)]
        breaks = Runs.field(drivers, "pattern_breaks")
        receiver[f"program_loglim_{loglim}"] = {
            "bytes_per_s": rates, "lost": lost, "pattern_breaks": breaks,
            "event_loop_p99_ms": Runs.field(drivers, "event_loop_p99_ms")}
        print_receiver(f"program, Loglim {loglim} (BIN log)", rates, lost, breaks)

    print()
    print("kill -9 during a flood (received bytes the program had read but its BIN log lacks)")
    print(f"  {'flood':34} {'read [kB]':>19} {'lacking [bytes]':>23} {'lacking [ms of data]':>23}")
    summary["kill"] = {}
    for rate, label in (("max", "top rate"), ("11520", "11.5 kB/s (115200 baud)")):
        devices = runs.each(f"kill_{rate}.json")
        read = [d["bytes_written"] - u["unread_bytes"] if d and u else None
                for d, u in zip(devices, runs.each(f"kill_{rate}_unread.json"))]
        bins = Runs.field(runs.each(f"kill_{rate}_bin.json"), "bin_bytes")
        lacking = [r - b if r is not None and b is not None else None for r, b in zip(read, bins)]
        # The rate the program read at: what it read over the flood up to the kill.
        ms = [l / (r / d["flood_seconds"]) * 1000 if l is not None and r and d["flood_seconds"]
              else None for l, r, d in zip(lacking, read, devices)]
        summary["kill"][rate] = {"read_bytes": read, "bin_bytes": bins, "lacking_bytes": lacking,
                                 "lacking_ms": ms}
        print(f"  {label:34} {rf.fmt_spread(read, 0, 1e-3):>19} {rf.fmt_spread(lacking):>23} "
              f"{rf.fmt_spread(ms, 1):>23}")

    rules = load(os.path.join(directory, "rules_bench.json"))
    if rules is not None:
        print()
        print("Pure rules (Google Benchmark)")
        for b in rules["benchmarks"]:
            summary["rules"][b["name"]] = {"ns_per_call": b["real_time"], "unit": b["time_unit"]}
            print(f"  {b['name']:34} {b['real_time']:>10.1f} {b['time_unit']} per call")

    report = load(os.path.join(directory, "report_bench.json"))
    judged_report = load(os.path.join(directory, "report_bench_exchange.json"))
    for name, figures, label in (("run_report", report, "vororuder-report"),
                                 ("run_report_expect_exchange", judged_report,
                                  "  --expect, with the exchange log")):
        if figures is None:
            continue
        summary[name] = figures
        print()
        print(f"Run report on generated logs of {figures['log_bytes'] / 1e9:.2f} GB "
              f"({figures['commands']} commands; load {figures['load']})")
        print(f"  {label:34} {figures['mb_per_s']:>10.0f} MB/s of log, peak RSS "
              f"{figures['peak_rss_mb']:.1f} MB, {figures['ratio_to_wc']:.3f} x wc -l "
              f"({figures['wc_mb_per_s']:.0f} MB/s) on the same files")

    print()
    print("Targets: tick scenarios on their judged turns pooled (at least "
          f"{rf.MIN_JUDGED_TURNS} in the series); the others on the median over the runs, the "
          "range of the per-run figures beside")
    targets = summary["targets"]
    for v in tick_targets:
        value = "-" if v["value"] is None else f"{v['value']:.{v['digits']}f}"
        bound = "-" if v["bound"] is None else f"{v['bound']:g}"
        targets.append(v)
        print(f"  {v['target']:100} {value:>24} vs {bound:<8} {v['result']}")

    def target(name, values, bound, ok, digits=3, judged=True):
        s = rf.spread(values)
        if s is None:
            targets.append({"target": name, "result": "not measured"})
            print(f"  {name:100} {'not measured':>24}")
            return
        verdict = ("pass" if ok(s[0]) else "short") if judged else "reported"
        targets.append({"target": name, "per_run": values, "median": s[0], "bound": bound,
                        "result": verdict})
        print(f"  {name:100} {rf.fmt_spread(values, digits):>24} vs {bound:<8g} {verdict}")

    r = summary["receiver"]
    top = r["program_loglim_100000"]["bytes_per_s"]
    target("receiver, Loglim 100000 / Loglim 20",
           rf.ratios(top, r["program_loglim_20"]["bytes_per_s"]), 0.8, lambda m: m >= 0.8, 2)
    target("receiver, Loglim 100000 / loop of 4096-byte reads",
           rf.ratios(top, r["reads_of_4096"]["bytes_per_s"]), 0.3, lambda m: m >= 0.3, 2)
    programs = [r[f"program_loglim_{k}"] for k in LOGLIMS]
    lost = rf.per_run(sum, *(p["lost"] for p in programs), *(p["pattern_breaks"] for p in programs))
    target("receiver bytes lost or out of order, all Loglims (worst run must be 0)", lost, 0,
           lambda m: max(v for v in lost if v is not None) == 0, 0)
    loop = rf.per_run(max, *(p["event_loop_p99_ms"] for p in programs))
    target("event-loop latency p99 under a flood, worst Loglim (ms)", loop, 50.0,
           lambda m: m < 50, 1)
    teardown = runs.each("teardown_program_driver.json")
    summary["program"]["teardown"] = teardown
    counts = sorted({d["disconnects"] for d in teardown if d and "disconnects" in d})
    for key, label in (("teardown_p99_ms", "p99"), ("teardown_max_ms", "worst")):
        target(f"disconnect with a write waiting, {label} of {'/'.join(map(str, counts)) or '-'} "
               f"(ms)", Runs.field(teardown, key), 200.0, lambda m: m <= 200, 1)
    kill_ms = rf.per_run(max, *(k["lacking_ms"] for k in summary["kill"].values()))
    target("kill -9 in a flood: data the BIN log lacks, worst rate, worst run (ms)", kill_ms, 50.0,
           lambda m: max(v for v in kill_ms if v is not None) <= 50, 1)
    target("vororuder-run --once: exec to its first command's first byte, worst start (ms)",
           Runs.field(startups, "worst_ms"), 50.0, lambda m: m < 50, 1)
    idle = Runs.field(runs.each("idle_program_driver.json"), "cpu_percent")
    summary["program"]["idle_cpu_percent"] = idle
    target("idle CPU, connected (% of one core)", idle, 1.0, lambda m: m < 1, 2)

    if report is not None:
        target("run report: log read per second on one core (MB/s)", [report["mb_per_s"]], 1000.0,
               lambda m: m >= 1000, 0)
    if judged_report is not None:
        target("run report, --expect with the exchange log: log read per second on one core (MB/s)",
               [judged_report["mb_per_s"]], 1000.0, lambda m: m >= 1000, 0)

    failures = rf.failed(targets)
    summary["passed"] = not failures
    with open(os.path.join(directory, "summary.json"), "w") as f:
        json.dump(summary, f, indent=2)
    print()
    if failures:
        print(f"Not passed: {len(failures)} verdict(s) short or not judged:")
        print("\n".join(f"  {name}" for name in failures))
        return 1
    print("Passed: every scenario judged and every verdict met")
    return 0


def sender_turn(run_dir, run, turn, name, kind, program_counts):
    """One turn of sender KIND: the device end's figures (NAME.json), its intervals in ms
    (NAME.intervals), CPU 0's steal at its start and end (NAME_steal.json) and the sender's own
    output (NAME_driver.json of the program, NAME_sender.json of a reference or the runner, and
    the runner's NAME_scheduling.txt); None where the device end timed fewer than two commands."""
    device = load(os.path.join(run_dir, f"{name}.json"))
    try:
        with open(os.path.join(run_dir, f"{name}.intervals")) as f:
            intervals = [float(line) for line in f if line.strip()]
    except FileNotFoundError:
        return None
    if not device or device.get("commands", 0) < 2:
        return None
    steal = load(os.path.join(run_dir, f"{name}_steal.json"))
    driver = load(os.path.join(run_dir, f"{name}_driver.json"))
    sender = load(os.path.join(run_dir, f"{name}_sender.json"))
    own_skipped = rf.program_skipped(driver, program_counts) if driver else None
    exit_status = {}
    if kind == RUNNER:
        own_skipped = sender.get("skipped_deadlines") if sender else None
        exit_status = {"exit_status": sender.get("exit_status") if sender else None}
    try:
        with open(os.path.join(run_dir, f"{name}_scheduling.txt")) as f:
            scheduling = f.read().strip()  # the runner's threads at a real-time policy
    except FileNotFoundError:
        scheduling = None
    return {"run": run, "turn": turn, "device": device, "intervals": intervals, "steal": steal,
            "steal_ms": steal.get("steal_ms") if steal else None, "driver": driver,
            "sender": sender, "own_skipped": own_skipped, "scheduling": scheduling,
            **exit_status}


def print_rounds(label, rounds, judged, stalled, lacking, pooled, kinds, step):
    """A scenario's rows for the senders KINDS: their judged turns pooled, then each round left
    out with its turns alone."""
    lacking_text = f", {len(lacking)} without figures" if lacking else ""
    print(f"  {label}: {rf.turns_text(len(rounds))}: {len(judged)} judged, "
          f"{len(stalled)} left out (stalled by the host){lacking_text}")
    for kind in kinds:
        print_tick_row("", kind, pooled.get(kind))
    for r in stalled:
        where = next(t for t in r.values() if t)
        for i, kind in enumerate(kinds):
            print_tick_row(f"    stalled: run {where['run']}, turn {where['turn']}"
                           if i == 0 else "", kind,
                           rf.pool([r[kind]], step) if r.get(kind) else None)


def print_tick_row(label, kind, p):
    """One row of the tick table: a sender's figures pooled over turns (rf.pool), '-' without."""
    def num(key, digits=0, scale=1.0):
        v = p.get(key) if p else None
        return "-" if v is None else f"{v * scale:.{digits}f}"
    print(f"  {label:34} {SENDER_NAMES[kind]:15} {num('turns'):>5} {num('commands'):>7} "
          f"{num('interval_mean_ms', 4):>10} {num('deviation_p99_ms', 0, 1000):>12} "
          f"{num('deviation_worst_ms', 0, 1000):>10} {num('skipped_deadlines'):>7} "
          f"{num('bunched_commands'):>7} {num('overran'):>7} "
          f"{num('own_skipped') if kind in ('program', RUNNER) else '':>11} "
          f"{num('steal_ms'):>10}")


def step_of(label):
    """The Step in ms that a scenario's label names first ("Step 1, busy CPU 0, root": 1)."""
    return next(int(w) for w in label.split(",")[0].split() if w.isdigit())


def median(values, digits):
    s = rf.spread(values)
    return "-" if s is None else f"{s[0]:.{digits}f}"


def print_receiver(label, rates, lost, breaks):
    worst = lambda values: max((v for v in values if v is not None), default=None)  # noqa: E731
    w_lost, w_breaks = worst(lost), worst(breaks)
    print(f"  {label:34} {rf.fmt_spread(rates, 2, 1e-6):>19} "
          f"{'-' if w_lost is None else w_lost:>13} {'-' if w_breaks is None else w_breaks:>23}")


if __name__ == "__main__":
    sys.exit(main())
