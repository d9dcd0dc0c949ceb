#!/usr/bin/env python3
"""Turns the files of one bench run into a table (stdout) and summary.json.

Usage: report.py RESULTS_DIR
"""
import json
import math
import os
import sys


def load(directory, name):
    try:
        with open(os.path.join(directory, name)) as f:
            return json.load(f)
    except (FileNotFoundError, json.JSONDecodeError):
        return None


def cyclictest_figures(data):
    """Latency figures in ms from cyclictest's JSON: avg, p99 (nearest rank) and max."""
    thread = data["thread"]["0"]
    cycles = thread["cycles"]
    buckets = sorted((int(us), n) for us, n in thread["histogram"].items())
    rank = math.ceil(0.99 * cycles)
    seen = 0
    p99_us = thread["max"]  # in the overflow beyond the histogram
    for us, n in buckets:
        seen += n
        if seen >= rank:
            p99_us = us
            break
    return {"cycles": cycles, "avg_ms": thread["avg"] / 1000, "p99_ms": p99_us / 1000,
            "max_ms": thread["max"] / 1000}


def fmt(value, digits=3):
    return "-" if value is None else f"{value:.{digits}f}"


def verdict(ok):
    return "pass" if ok else "short"


def main():
    directory = sys.argv[1]
    meta = load(directory, "meta.json")
    steps = meta["steps"]
    summary = {"meta": meta, "tick": {}, "receiver": {}, "rules": {}, "program": {}, "targets": []}

    print(f"Vororuder bench ({'quick' if meta['quick'] else 'default'} run), results in {directory}")
    print()
    print("Tick timing at the device end, ms (dev = |interval - Step|)")
    header = f"  {'sender':34} {'Step':>5} {'cmds':>6} {'mean':>10} {'p50 dev':>8} " \
             f"{'p99 dev':>8} {'p99.9 dev':>9} {'worst':>8} {'drift':>9}"
    print(header)
    rows = [("ref_sender", "reference (clock_nanosleep)"),
            ("pyserial", "pyserial + time.sleep"),
            ("program_tick", "program (auto, list, CRC)"),
            ("win_ref_sender", "Wine: reference (timeSetEvent)"),
            ("win_program_tick", "Wine: program core (auto, CRC)")]
    for step in steps:
        summary["tick"][str(step)] = {}
        for key, label in rows:
            d = load(directory, f"{key}_{step}.json")
            if d is None:
                continue
            summary["tick"][str(step)][key] = d
            print(f"  {label:34} {step:>5} {d['commands']:>6} {fmt(d['interval_mean_ms'], 4):>10} "
                  f"{fmt(d['deviation_p50_ms']):>8} {fmt(d['deviation_p99_ms']):>8} "
                  f"{fmt(d['deviation_p999_ms']):>9} {fmt(d['deviation_worst_ms']):>8} "
                  f"{fmt(d['drift_ms']):>9}")
        c = load(directory, f"cyclictest_{step}.json")
        if c is not None:
            figures = cyclictest_figures(c)
            summary["tick"][str(step)]["cyclictest"] = figures
            print(f"  {'cyclictest wake-up latency':34} {step:>5} {figures['cycles']:>6} "
                  f"{'':>10} {'avg ' + fmt(figures['avg_ms']):>8} {fmt(figures['p99_ms']):>8} "
                  f"{'':>9} {fmt(figures['max_ms']):>8}")
    flood_tick = load(directory, "program_flood_tick.json")
    if flood_tick is not None:
        summary["program"]["tick_under_flood"] = flood_tick
        d = flood_tick
        print(f"  {'program under flood':34} {fmt(d['period_ms'], 0):>5} {d['commands']:>6} "
              f"{fmt(d['interval_mean_ms'], 4):>10} {fmt(d['deviation_p50_ms']):>8} "
              f"{fmt(d['deviation_p99_ms']):>8} {fmt(d['deviation_p999_ms']):>9} "
              f"{fmt(d['deviation_worst_ms']):>8} {fmt(d['drift_ms']):>9}")

    latency = load(directory, "win_write_latency.json")
    if latency is not None:
        summary["program"]["wine_write_during_read"] = latency
        print(f"  Wine: a 6-byte write while the receiver's read waits: p50 "
              f"{fmt(latency['write_p50_ms'])} ms, p99 {fmt(latency['write_p99_ms'])} ms, "
              f"worst {fmt(latency['write_max_ms'])} ms of {latency['writes']} "
              f"({latency['failed']} failed)")

    print()
    print("Receiver throughput (the device floods as fast as the receiver takes it)")
    print(f"  {'receiver':34} {'MB/s':>10} {'bytes':>12} {'lost':>8} {'pattern breaks':>15}")
    for size in (1, 4096):
        reader = load(directory, f"reader_{size}.json")
        device = load(directory, f"reader_{size}_vorsim.json")
        if reader is None or device is None:
            continue
        lost = device["bytes_written"] - reader["bytes"]
        summary["receiver"][f"reads_of_{size}"] = {**reader, "lost": lost}
        label = "plain loop of one-byte reads" if size == 1 else "loop of 4096-byte reads"
        print(f"  {label:34} {reader['bytes_per_s'] / 1e6:>10.2f} {reader['bytes']:>12} "
              f"{lost:>8} {reader['pattern_breaks']:>15}")
    receiver = load(directory, "program_receiver_driver.json")
    receiver_device = load(directory, "program_receiver.json")
    if receiver is not None and receiver_device is not None:
        lost = receiver_device["bytes_written"] - receiver["bin_bytes"]
        rate = receiver_device["flood_bytes_per_s"]
        summary["program"]["receiver"] = {**receiver, "lost": lost, "bytes_per_s": rate}
        print(f"  {'program (BIN log)':34} {rate / 1e6:>10.2f} {receiver['bin_bytes']:>12} "
              f"{lost:>8} {receiver['pattern_breaks']:>15}")

    rules = load(directory, "rules_bench.json")
    if rules is not None:
        print()
        print("Pure rules (Google Benchmark)")
        for b in rules["benchmarks"]:
            summary["rules"][b["name"]] = {"ns_per_call": b["real_time"], "unit": b["time_unit"]}
            print(f"  {b['name']:34} {b['real_time']:>10.1f} {b['time_unit']} per call")

    def check(where, name, value, bound, ok):
        where.append({"target": name, "value": value, "bound": bound, "result": verdict(ok)})
        print(f"  {name:58} {fmt(value, 4):>10} vs {fmt(bound, 4):>10}  {verdict(ok)}")

    def tick_targets(where, key, label):
        for step in steps:
            row = summary["tick"][str(step)]
            d = row.get(key)
            if d is None:
                continue
            p99 = d["deviation_p99_ms"]
            if key != "ref_sender" and "ref_sender" in row:
                bound = 1.5 * row["ref_sender"]["deviation_p99_ms"]
                check(where, f"Step {step}: {label} p99 dev <= 1.5 x reference p99 dev (ms)", p99,
                      bound, p99 <= bound)
            if "cyclictest" in row:
                bound = row["cyclictest"]["p99_ms"]
                check(where, f"Step {step}: {label} p99 dev <= cyclictest p99 (ms)", p99, bound,
                      p99 <= bound)
            error = abs(d["interval_mean_ms"] - step) / step * 100
            check(where, f"Step {step}: {label} mean interval off Step (%)", error, 0.01,
                  error <= 0.01)

    print()
    print("The reference sender against the same bounds (what this machine allows)")
    summary["calibration"] = []
    tick_targets(summary["calibration"], "ref_sender", "reference")

    print()
    print("Targets for the program")
    targets = summary["targets"]

    def target(name, value, bound, ok):
        check(targets, name, value, bound, ok)

    if not any(summary["tick"][str(s)].get("program_tick") for s in steps):
        print("  not measured: the program driver (bench/program_driver) is not built")
    tick_targets(targets, "program_tick", "tick")
    if "receiver" in summary["program"]:
        r = summary["program"]["receiver"]
        target("receiver throughput (MB/s)", r["bytes_per_s"] / 1e6, 10.0, r["bytes_per_s"] >= 10e6)
        target("receiver bytes lost", r["lost"], 0, r["lost"] == 0 and r["pattern_breaks"] == 0)
    drivers = [f"program_tick_{s}_driver.json" for s in steps]
    drivers += ["program_flood_tick_driver.json", "program_receiver_driver.json"]
    loop_p99 = [d["event_loop_p99_ms"] for d in (load(directory, name) for name in drivers)
                if d and "event_loop_p99_ms" in d]
    if loop_p99:
        worst = max(loop_p99)
        summary["program"]["event_loop_p99_ms"] = worst
        target("event-loop latency p99, worst of the runs (ms)", worst, 50.0, worst < 50)
    teardown = load(directory, "program_teardown_driver.json")
    if teardown is not None:
        summary["program"]["teardown"] = teardown
        n = teardown["disconnects"]
        for key, label in (("teardown_p99_ms", "p99"), ("teardown_max_ms", "worst")):
            value = teardown[key]
            target(f"disconnect with a write waiting, {label} of {n} (ms)", value, 200.0,
                   value <= 200)
    idle = load(directory, "program_idle_driver.json")
    if idle is not None:
        cpu = idle["cpu_percent"]
        summary["program"]["idle_cpu_percent"] = cpu
        target("idle CPU, connected (% of one core)", cpu, 1.0, cpu < 1)

    with open(os.path.join(directory, "summary.json"), "w") as f:
        json.dump(summary, f, indent=2)


if __name__ == "__main__":
    main()
