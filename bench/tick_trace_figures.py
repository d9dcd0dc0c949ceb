#!/usr/bin/env python3
"""Where a tick's time goes, from the traces of scripts/bench.sh --trace: for every command that a
sender wrote to the device, its timer's deadline, the timer's firing, the wake-up and switch-in of
the sender's tick thread, the write's entry and return, the pseudo-terminal's flush and the
device's return from ppoll; per sender, each stage's p50 and p99 over all its turns, what held
processor 0 between the wake-up and the switch-in, and what the worst ticks spent their time on.

Usage: tick_trace_figures.py RUN_DIR SCENARIO   (figures also in RUN_DIR/SCENARIO_trace.json)
"""
import collections
import glob
import gzip
import json
import math
import os
import re
import sys
import bisect

LINE = re.compile(r"^\s*(?P<comm>.*?)-(?P<pid>\d+)\s+\(\s*(?P<tgid>[\d-]+)\)\s+\[(?P<cpu>\d+)\]\s+"
                  r"\S+\s+(?P<ts>\d+\.\d+): (?P<event>\w+):? ?(?P<body>.*)$")
FIELD = re.compile(r"(\w+)=(\S+)")
SENDER_CPU = 0
DEVICE = "vorsim"
# The figures of a tick, in the order of its way, each in microseconds.
STAGES = [
    ("timer", "deadline -> timer fired"),
    ("wake", "fired -> woken"),
    ("switch", "woken -> switched in"),
    ("to_write", "switched in -> write entry"),
    ("write", "write entry -> return"),
    ("flush", "write entry -> flush runs"),
    ("device", "write return -> device's ppoll returns"),
    ("total", "deadline -> device's ppoll returns"),
]


class Event:
    __slots__ = ("comm", "pid", "tgid", "cpu", "ns", "name", "body")

    def __init__(self, m):
        self.comm = m["comm"]
        self.pid = int(m["pid"])
        self.tgid = int(m["tgid"]) if m["tgid"].isdigit() else None
        self.cpu = int(m["cpu"])
        seconds, fraction = m["ts"].split(".")
        self.ns = int(seconds) * 1_000_000_000 + int(fraction.ljust(9, "0"))
        self.name = m["event"]
        self.body = m["body"]

    def fields(self):
        return dict(FIELD.findall(self.body))


def parse(lines):
    """The trace's events in order; lines that are no event (the header) are left out."""
    return [Event(m) for m in map(LINE.match, lines) if m]


def syscall_args(body):
    """A system call's entry: {"fd": ..., "count": ...} as integers where present (the tracer
    writes values below 10 in decimal, others in hexadecimal)."""
    return {k: int(v, 0) for k, v in re.findall(r"(fd|count): (0x[0-9a-f]+|\d)\b", body)}


def syscall_return(body):
    """A system call's return value (a negative one as such)."""
    value = int(body.split("-> ")[-1], 0)
    return value - (1 << 64) if value >= 1 << 63 else value


def tick_thread(events, command_bytes):
    """(pid, fd) of the thread that wrote commands of that size on the senders' processor most
    often: the sender's tick thread and its port; None when no command was written there."""
    writes = collections.Counter()
    for e in events:
        if e.name == "sys_write" and e.cpu == SENDER_CPU and "fd:" in e.body:
            args = syscall_args(e.body)
            if args.get("count") == command_bytes:
                writes[(e.pid, args["fd"])] += 1
    return writes.most_common(1)[0][0] if writes else None


def roles(events, tick_pid, port_fd):
    """Names for the tasks of the trace: the sender's threads by what they do (tick; the thread
    that reads the port: receiver; the process's first thread: window or main; one that writes
    elsewhere: log writer), others by name."""
    tgid = next((e.tgid for e in events if e.pid == tick_pid and e.tgid), None)
    readers = collections.Counter(e.pid for e in events
                                  if e.name == "sys_read" and e.tgid == tgid and "fd:" in e.body
                                  and syscall_args(e.body).get("fd") == port_fd)
    receiver = readers.most_common(1)[0][0] if readers else None
    writers = {e.pid for e in events if e.name == "sys_write" and e.tgid == tgid and "fd:" in e.body
               and syscall_args(e.body).get("fd") != port_fd}
    comms = {}
    for e in events:
        comms.setdefault(e.pid, e.comm)
        if e.name == "sched_switch":
            f = e.fields()
            comms.setdefault(int(f["next_pid"]), f["next_comm"])
    names = {}
    own = {e.pid for e in events if e.tgid == tgid}
    for pid, comm in comms.items():
        if pid == 0:
            names[pid] = "idle"
        elif pid == tick_pid:
            names[pid] = "tick"
        elif pid == receiver:
            names[pid] = "receiver"
        elif pid in own:
            names[pid] = ("main/window" if pid == tgid else
                          "log writer" if pid in writers else "other own thread")
        elif comm.startswith("kworker"):
            names[pid] = "kworker"
        else:
            names[pid] = re.sub(r"/\d+$", "", comm)
    return names


def ticks(events, tick_pid, port_fd, device_pid):
    """One dict per command written by the tick thread to the port: the times of its way (ns) and
    what ran on the senders' processor meanwhile."""
    out = []
    armed = {}            # hrtimer -> deadline (ns) armed by the tick thread
    last_on_cpu = {}      # cpu -> the event before on that processor
    fired = woken = switched = None
    interrupted = None    # the task that the timer's interrupt found on the processor
    between = []          # tasks switched to on the senders' processor from wake-up to switch-in
    current = None
    pending = []          # ticks waiting for their write's return, flush and device read
    queued_work = {}      # work struct -> tick
    for e in events:
        if e.name == "hrtimer_start" and e.pid == tick_pid:
            f = e.fields()
            armed[f["hrtimer"]] = int(f["expires"])
        elif e.name == "hrtimer_expire_entry" and e.cpu == SENDER_CPU:
            f = e.fields()
            if f["hrtimer"] in armed:
                fired = (armed[f["hrtimer"]], int(f["now"]), e.ns)
                interrupted = e.pid
                woken = switched = None
        elif e.name == "sched_wakeup" and e.fields().get("pid") == str(tick_pid):
            if fired and woken is None:
                woken = e.ns
                between = []
        elif e.name == "sched_switch" and e.cpu == SENDER_CPU:
            f = e.fields()
            next_pid = int(f["next_pid"])
            if next_pid == tick_pid and woken is not None and switched is None:
                switched = e.ns
                current = int(f["prev_pid"])
            elif woken is not None and switched is None:
                between.append(next_pid)
        elif e.name == "sys_write" and e.pid == tick_pid and "fd:" in e.body:
            if syscall_args(e.body).get("fd") == port_fd and fired and switched is not None:
                deadline, fired_now, _ = fired
                tick = {"deadline": deadline, "fired": fired_now, "woken": woken,
                        "switched": switched, "write": e.ns, "interrupted": interrupted,
                        "held_by": current, "between": between}
                out.append(tick)
                pending.append(tick)
                fired = None
        elif e.name == "sys_write" and e.pid == tick_pid and "->" in e.body:
            for tick in pending:
                if "written" not in tick:
                    tick["written"] = e.ns
                    tick["unread"] = max(0, syscall_return(e.body))
        elif e.name == "workqueue_queue_work" and e.pid == tick_pid and pending:
            queued_work[e.fields()["struct"]] = pending[-1]
        elif e.name == "workqueue_execute_start":
            work = re.match(r"work struct (\S+):", e.body)
            tick = queued_work.pop(work.group(1), None) if work else None
            if tick is not None:
                tick.setdefault("flushed", e.ns)
                tick.setdefault("flush_cpu", e.cpu)
        elif e.name == "sys_ppoll" and e.pid == device_pid and "->" in e.body:
            last_on_cpu["device_poll"] = e.ns
        elif e.name == "sys_read" and e.pid == device_pid and "->" in e.body:
            # The bytes read are the oldest commands' that went out before the device woke: a
            # command read in pieces counts from its first, commands read together alike.
            got = syscall_return(e.body)
            woke = last_on_cpu.get("device_poll")
            while got > 0 and pending and woke is not None and pending[0].get("written", woke) < woke:
                tick = pending[0]
                tick.setdefault("device", woke)
                taken = min(got, tick["unread"])
                tick["unread"] -= taken
                got -= taken
                if tick["unread"] == 0:
                    pending.pop(0)
                    queued_work = {k: t for k, t in queued_work.items() if t is not tick}
    return [t for t in out if "device" in t and "written" in t]


def stages_of(t):
    """A tick's stages in microseconds."""
    us = lambda a, b: (a - b) / 1000  # noqa: E731
    s = {"timer": us(t["fired"], t["deadline"]), "wake": us(t["woken"], t["fired"]),
         "switch": us(t["switched"], t["woken"]), "to_write": us(t["write"], t["switched"]),
         "write": us(t["written"], t["write"]), "device": us(t["device"], t["written"]),
         "total": us(t["device"], t["deadline"])}
    if "flushed" in t:
        s["flush"] = us(t["flushed"], t["write"])
    return s


def percentile(values, p):
    """Nearest rank; None for no values."""
    if not values:
        return None
    ordered = sorted(values)
    return ordered[min(len(ordered), max(1, math.ceil(p * len(ordered) / 100 - 1e-9))) - 1]


# The points of a tick's way whose jitter from tick to tick is shown: what the device sees is the
# last, the senders' processor's share is up to the write.
JITTER_AT = [("fired", "timer fired"), ("switched", "switched in"), ("write", "write entry"),
             ("device", "device's ppoll returns")]


def consecutive(tick_list, step_ms):
    """Pairs of ticks whose deadlines are one Step apart."""
    step_ns = round(step_ms * 1e6)
    return [(a, b) for a, b in zip(tick_list, tick_list[1:])
            if b["deadline"] - a["deadline"] == step_ns]


def jitter(a, b, at):
    """How much later (or earlier) point `at` came after its deadline in b than in a, in µs: the
    interval's deviation from the Step as far as that point."""
    return abs((b[at] - b["deadline"]) - (a[at] - a["deadline"])) / 1000


def mark_company(tick_list, events):
    """Notes in each tick the tasks that ran on the senders' processor from the last tick's write
    until its own write (ran_before): what could have delayed it or left the caches cold."""
    switches = [(e.ns, int(e.fields()["next_pid"])) for e in events
                if e.name == "sched_switch" and e.cpu == SENDER_CPU]
    times = [ns for ns, _ in switches]
    since = None
    for t in tick_list:
        start = since if since is not None else t["deadline"]
        ran = {pid for _, pid in switches[bisect.bisect(times, start):bisect.bisect(times, t["write"])]}
        t["ran_before"] = ran | {t["interrupted"]}
        since = t["written"]


def summarize(turns, step_ms):
    """One sender's figures over its turns, each turn (tick list, task names)."""
    all_ticks = [t for tick_list, _ in turns for t in tick_list]
    stage_values = collections.defaultdict(list)
    for t in all_ticks:
        for k, v in stages_of(t).items():
            stage_values[k].append(v)
    stages = {k: {"p50": percentile(v, 50), "p99": percentile(v, 99), "max": max(v)}
              for k, v in stage_values.items()}
    pairs = [(a, b, names) for tick_list, names in turns for a, b in consecutive(tick_list, step_ms)]
    jitters = {at: {"p50": percentile([jitter(a, b, at) for a, b, _ in pairs], 50),
                    "p99": percentile([jitter(a, b, at) for a, b, _ in pairs], 99)}
               for at, _ in JITTER_AT}
    # The write entry's jitter without the intervals that a task of one kind came near: the
    # tasks whose absence brings it down are those that delay the ticks.
    without = {}
    kinds = collections.Counter(names.get(pid, "?") for a, b, names in pairs
                                for pid in a["ran_before"] | b["ran_before"])
    for kind, n in kinds.items():
        if kind in ("idle", "tick") or n < 5 or n > len(pairs) / 2:
            continue
        kept = [jitter(a, b, "write") for a, b, names in pairs
                if kind not in {names.get(pid, "?") for pid in a["ran_before"] | b["ran_before"]}]
        without[kind] = {"left_out": len(pairs) - len(kept), "p99": percentile(kept, 99)}
    # What the senders' processor was doing when the timer fired, and who held it until the
    # switch-in when that took longer than it usually does.
    at_fire = collections.Counter()
    holders = collections.Counter()
    slow_switch = stages["switch"]["p50"] + 2 if "switch" in stages else 0
    for tick_list, names in turns:
        for t in tick_list:
            at_fire[names.get(t["interrupted"], "?")] += 1
            if stages_of(t)["switch"] > slow_switch:
                holders[names.get(t["held_by"], "?")] += 1
    # The worst 1 % by their way's total: which stage was furthest over its median.
    worst = collections.Counter()
    worst_held = collections.Counter()
    limit = stages["total"]["p99"] if all_ticks else 0
    for tick_list, names in turns:
        for t in tick_list:
            s = stages_of(t)
            if s["total"] < limit:
                continue
            over = {k: v - stages[k]["p50"] for k, v in s.items() if k not in ("total", "flush")}
            worst[max(over, key=over.get)] += 1
            worst_held[names.get(t["interrupted"], "?")] += 1
    flush_cpus = collections.Counter(t.get("flush_cpu") for t in all_ticks)
    return {"ticks": len(all_ticks), "stages": stages,
            "jitter_us": jitters, "intervals": len(pairs),
            "write_jitter_without": dict(sorted(without.items(), key=lambda kv: -kv[1]["left_out"])),
            "cpu0_when_timer_fired": dict(at_fire.most_common()),
            "held_cpu0_on_slow_switch": dict(holders.most_common()),
            "slow_switch_over_us": slow_switch,
            "worst_1pct_stage": dict(worst.most_common()),
            "worst_1pct_cpu0_at_fire": dict(worst_held.most_common()),
            "flush_on_sender_cpu": flush_cpus.get(SENDER_CPU, 0)}


def cpu0_time(events, names):
    """Processor 0's time per task name over the turn, in ms, from the switches."""
    spent = collections.Counter()
    since, running = None, None
    for e in events:
        if e.name != "sched_switch" or e.cpu != SENDER_CPU:
            continue
        f = e.fields()
        if since is not None:
            spent[names.get(running, f["prev_comm"])] += (e.ns - since) / 1e6
        since, running = e.ns, int(f["next_pid"])
    return spent


def load_turn(path, command_bytes):
    opener = gzip.open if path.endswith(".gz") else open
    with opener(path, "rt", errors="replace") as f:
        events = parse(f)
    found = tick_thread(events, command_bytes)
    if not found:
        return [], {}, collections.Counter()
    tick_pid, port_fd = found
    # The turn's device end is the one that read most: the last turn's may still be ending.
    device_pid = next(iter(collections.Counter(
        e.pid for e in events if e.comm == DEVICE and e.name == "sys_read").most_common(1)),
        (None,))[0]
    names = roles(events, tick_pid, port_fd)
    tick_list = ticks(events, tick_pid, port_fd, device_pid)
    mark_company(tick_list, events)
    return tick_list, names, cpu0_time(events, names)


def fmt(v, digits=1):
    return "-" if v is None else f"{v:.{digits}f}"


def main():
    run_dir, scenario = sys.argv[1], sys.argv[2]
    meta = {}
    kinds = collections.defaultdict(list)
    cpu0 = collections.defaultdict(collections.Counter)
    step_ms = None
    for path in sorted(glob.glob(os.path.join(run_dir, f"{scenario}_*_t*.trace.gz"))):
        name = os.path.basename(path)[:-len(".trace.gz")]
        kind = re.match(rf"{re.escape(scenario)}_(.+)_t\d+$", name).group(1)
        device = json.load(open(os.path.join(run_dir, name + ".json")))
        step_ms = device.get("period_ms", step_ms)
        command_bytes = device.get("command_bytes_max") or device.get("command_bytes")
        tick_list, names, spent = load_turn(path, command_bytes)
        kinds[kind].append((tick_list, names))
        cpu0[kind].update(spent)
        lost = open(os.path.join(run_dir, name + ".trace_lost")).read().strip()
        meta.setdefault("lost_events", {})[name] = int(lost or 0)
    if not kinds:
        sys.exit(f"no traces of {scenario} in {run_dir}")
    load = {k: open(os.path.join(run_dir, f"load_{k}.txt")).read().strip()
            for k in ("at_start", "at_end") if os.path.exists(os.path.join(run_dir, f"load_{k}.txt"))}
    summary = {"scenario": scenario, "step_ms": step_ms, "load": load, "meta": meta,
               "senders": {k: summarize(v, step_ms) for k, v in kinds.items()},
               "cpu0_ms": {k: dict(c.most_common()) for k, c in cpu0.items()}}
    with open(os.path.join(run_dir, f"{scenario}_trace.json"), "w") as f:
        json.dump(summary, f, indent=1)
    print_table(summary, kinds)


def print_table(summary, kinds):
    senders = list(summary["senders"])
    print(f"{summary['scenario']}: Step {summary['step_ms']} ms, turns per sender "
          f"{', '.join(f'{k} {len(kinds[k])}' for k in senders)}, taken in turns back to back; "
          f"load average {summary['load'].get('at_start', '-')} at start, "
          f"{summary['load'].get('at_end', '-')} at end (other work on processors 1-14); "
          f"events lost by the tracer: {sum(summary['meta']['lost_events'].values())}")
    header = f"  {'stage [µs]':40}" + "".join(f"{k + ' p50':>14}{k + ' p99':>14}" for k in senders)
    print(header)
    for key, label in STAGES:
        row = f"  {label:40}"
        for k in senders:
            s = summary["senders"][k]["stages"].get(key, {})
            row += f"{fmt(s.get('p50')):>14}{fmt(s.get('p99')):>14}"
        print(row)
    print("  interval jitter [µs], |(point - deadline) - the same of the tick before|, up to:")
    for at, label in JITTER_AT:
        row = f"    {label:38}"
        for k in senders:
            j = summary["senders"][k]["jitter_us"][at]
            row += f"{fmt(j['p50']):>14}{fmt(j['p99']):>14}"
        print(row)
    for k in senders:
        s = summary["senders"][k]
        print(f"  {k}: {s['ticks']} ticks; processor 0 when the timer fired: "
              f"{share(s['cpu0_when_timer_fired'], s['ticks'])}")
        print(f"    switch-in over {s['slow_switch_over_us']:.1f} µs, processor 0 held until it by: "
              f"{share(s['held_cpu0_on_slow_switch'], s['ticks'])}")
        print(f"    the worst 1 % of ticks (deadline -> device): stage furthest over its median: "
              f"{plain(s['worst_1pct_stage'])}; processor 0 at the timer: "
              f"{plain(s['worst_1pct_cpu0_at_fire'])}; flush on processor 0 in "
              f"{s['flush_on_sender_cpu']} ticks")
        print(f"    write entry's jitter p99 without the intervals that met: " + ("; ".join(
            f"{kind} {fmt(w['p99'])} µs ({w['left_out']} of {s['intervals']} left out)"
            for kind, w in s["write_jitter_without"].items()) or "-"))
        busy = summary["cpu0_ms"][k]
        total = sum(busy.values()) or 1
        print(f"    processor 0's time: " + ", ".join(
            f"{n} {v / total * 100:.1f} %" for n, v in list(busy.items())[:6]))


def share(counts, n):
    return ", ".join(f"{k} {v} ({v / n * 100:.1f} %)" for k, v in counts.items()) or "-"


def plain(counts):
    return ", ".join(f"{k} {v}" for k, v in counts.items()) or "-"


if __name__ == "__main__":
    main()
