"""Tests of the tick trace's figures: python3 bench/tick_trace_figures_test.py"""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tick_trace_figures as tf  # noqa: E402

WINDOW, TICK, RECEIVER, DEVICE, KWORKER = 100, 102, 101, 200, 300
BASE = 5_000_000_000  # ns of CLOCK_MONOTONIC


def line(us, pid, cpu, event, body, comm=None, tgid=None):
    """One line as the tracer writes it, `us` microseconds after BASE."""
    ns = BASE + round(us * 1000)
    comm = comm or {0: "<idle>", DEVICE: "vorsim", KWORKER: "kworker/u8:1"}.get(pid, "program_driver")
    tgid = tgid or (WINDOW if WINDOW <= pid < DEVICE else pid if pid else None)
    tgid_text = f"{tgid:7d}" if tgid else "-------"
    return (f"{comm:>16}-{pid:<7d} ({tgid_text}) [{cpu:03d}] d..2. "
            f"{ns // 1_000_000_000}.{ns % 1_000_000_000 // 1000:06d}: {event}: {body}")


def switch(us, prev, nxt, cpu=0):
    name = lambda pid: "swapper/0" if pid == 0 else "program_driver"  # noqa: E731
    return line(us, prev, cpu, "sched_switch",
                f"prev_comm={name(prev)} prev_pid={prev} prev_prio=120 prev_state=S ==> "
                f"next_comm={name(nxt)} next_pid={nxt} next_prio=89")


def tick(deadline_us, fire_late_us, holder, device_reads=True, command=b"\x01\x02\x03\x04\x05\x06"):
    """The lines of one tick at deadline_us: its timer armed, fired fire_late_us late while
    `holder` ran on processor 0, the tick thread woken, switched in, its write, the flush on
    processor 3 and the device's read."""
    d = deadline_us
    f = d + fire_late_us
    data = ":".join(f"{b:02x}" for b in command)
    lines = [
        line(d - 990, TICK, 0, "hrtimer_start",
             f"hrtimer=00000000aa function=timerfd_tmrproc expires={(BASE // 1000 + d) * 1000} "
             f"softexpires={(BASE // 1000 + d) * 1000} mode=ABS was_armed=0"),
        line(f, holder, 0, "hrtimer_expire_entry",
             f"hrtimer=00000000aa function=timerfd_tmrproc now={(BASE // 1000 + f) * 1000}"),
        line(f + 1, holder, 0, "sched_waking", f"comm=program_driver pid={TICK} prio=89 target_cpu=000"),
        line(f + 2, holder, 0, "sched_wakeup", f"comm=program_driver pid={TICK} prio=89 target_cpu=000"),
        switch(f + 8, holder, TICK),
        line(f + 10, TICK, 0, "sys_write", f"(fd: 6, buf: 0x7f00 ({data}) \"......\", count: 6)"),
        line(f + 11, TICK, 0, "workqueue_queue_work",
             f"work struct=00000000ff{d} function=flush_to_ldisc workqueue=events_unbound "
             f"req_cpu=256 cpu=-1"),
        line(f + 13, TICK, 0, "sys_write", "-> 0x6"),
        line(f + 15, KWORKER, 3, "workqueue_execute_start",
             f"work struct 00000000ff{d}: function flush_to_ldisc"),
        switch(f + 20, TICK, 0),
    ]
    if device_reads:
        lines += [line(f + 21, DEVICE, 7, "sys_ppoll", "-> 0x1"),
                  line(f + 22, DEVICE, 7, "sys_read", "(fd: 3, buf: 0x7fff, count: 0x10000)"),
                  line(f + 23, DEVICE, 7, "sys_read", "-> 0x6")]
    return lines


def receiver_read(us):
    return [switch(us, 0, RECEIVER),
            line(us + 1, RECEIVER, 0, "sys_read", "(fd: 6, buf: 0x7ffe, count: 0x100)"),
            line(us + 2, RECEIVER, 0, "sys_read", "-> 0x4"),
            switch(us + 3, RECEIVER, 0)]


def window_run(us, length_us):
    return [switch(us, 0, WINDOW), switch(us + length_us, WINDOW, 0)]


class ParseTest(unittest.TestCase):
    def test_a_line_of_each_kind_and_the_header_left_out(self):
        lines = ["# tracer: nop", "#", *tick(1000, 3, 0)]
        events = tf.parse(lines)
        self.assertEqual(len(events), len(lines) - 2)
        first = events[0]
        self.assertEqual((first.pid, first.tgid, first.cpu, first.name), (TICK, WINDOW, 0, "hrtimer_start"))
        self.assertEqual(first.ns, BASE + 10_000)
        self.assertIsNone(events[1].tgid)  # the idle task has no process

    def test_system_call_values_below_ten_are_decimal_the_others_hexadecimal(self):
        self.assertEqual(tf.syscall_args("(fd: 6, buf: 0x7f00, count: 0x10)"), {"fd": 6, "count": 16})
        self.assertEqual(tf.syscall_args("(fd: 0xff, buf: 0x1, count: 9)"), {"fd": 255, "count": 9})
        self.assertEqual(tf.syscall_return("-> 0x6"), 6)
        self.assertEqual(tf.syscall_return("-> 0xfffffffffffffff5"), -11)


class TickTest(unittest.TestCase):
    def turn(self, lines):
        events = tf.parse(lines)
        tick_pid, fd = tf.tick_thread(events, 6)
        names = tf.roles(events, tick_pid, fd)
        ticks = tf.ticks(events, tick_pid, fd, DEVICE)
        tf.mark_company(ticks, events)
        return ticks, names

    def test_each_stage_of_a_tick_from_its_deadline_to_the_device(self):
        ticks, names = self.turn(tick(1000, 3, 0) + receiver_read(1040))
        self.assertEqual(len(ticks), 1)
        stages = tf.stages_of(ticks[0])
        expected = {"timer": 3, "wake": 2, "switch": 6, "to_write": 2, "write": 3, "flush": 5,
                    "device": 8, "total": 24}
        for stage, us in expected.items():
            self.assertAlmostEqual(stages[stage], us, places=3, msg=stage)
        self.assertEqual(names[TICK], "tick")
        self.assertEqual(names[RECEIVER], "receiver")
        self.assertEqual(names[0], "idle")

    def test_a_tick_met_by_the_window_is_told_apart_and_its_jitter_counted(self):
        lines = (tick(1000, 3, 0) + receiver_read(1040) + window_run(1900, 95) + tick(2000, 9, WINDOW)
                 + receiver_read(2040) + tick(3000, 3, 0))
        ticks, names = self.turn(lines)
        self.assertEqual(len(ticks), 3)
        self.assertEqual(names[WINDOW], "main/window")
        self.assertEqual(names[ticks[1]["interrupted"]], "main/window")
        self.assertIn(WINDOW, ticks[1]["ran_before"])
        self.assertNotIn(WINDOW, ticks[2]["ran_before"])
        pairs = tf.consecutive(ticks, 1.0)
        self.assertEqual([round(tf.jitter(a, b, "write")) for a, b in pairs], [6, 6])
        figures = tf.summarize([(ticks, names)], 1.0)
        self.assertEqual(figures["jitter_us"]["write"]["p99"], 6)
        self.assertEqual(figures["cpu0_when_timer_fired"], {"idle": 2, "main/window": 1})
        self.assertEqual(figures["write_jitter_without"], {})  # too few intervals to leave out

    def test_commands_read_together_each_get_the_device_time(self):
        lines = tick(1000, 3, 0, device_reads=False) + tick(2000, 3, 0, device_reads=False) + [
            line(2030, DEVICE, 7, "sys_ppoll", "-> 0x1"),
            line(2031, DEVICE, 7, "sys_read", "-> 0xc")]
        ticks, _ = self.turn(lines)
        self.assertEqual([t["device"] for t in ticks], [BASE + 2_030_000] * 2)

    def test_a_command_read_in_pieces_counts_from_its_first(self):
        lines = tick(1000, 3, 0, device_reads=False) + [
            line(1030, DEVICE, 7, "sys_ppoll", "-> 0x1"), line(1031, DEVICE, 7, "sys_read", "-> 0x2"),
            line(1040, DEVICE, 7, "sys_ppoll", "-> 0x1"), line(1041, DEVICE, 7, "sys_read", "-> 0x4"),
        ] + tick(2000, 3, 0)
        ticks, _ = self.turn(lines)
        self.assertEqual([t["device"] - t["deadline"] for t in ticks], [30_000, 24_000])

    def test_a_read_of_bytes_written_before_the_trace_matches_no_tick(self):
        lines = [line(500, DEVICE, 7, "sys_ppoll", "-> 0x1"), line(501, DEVICE, 7, "sys_read", "-> 0x6")]
        ticks, _ = self.turn(lines + tick(1000, 3, 0))
        self.assertEqual(ticks[0]["device"] - ticks[0]["deadline"], 24_000)


class PercentileTest(unittest.TestCase):
    def test_nearest_rank(self):
        self.assertEqual(tf.percentile(list(range(1, 101)), 99), 99)
        self.assertEqual(tf.percentile([5], 99), 5)
        self.assertIsNone(tf.percentile([], 50))


if __name__ == "__main__":
    unittest.main()
