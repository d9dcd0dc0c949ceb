"""Tests of the run figures: python3 bench/run_figures_test.py"""
import json
import math
import os
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import run_figures as rf  # noqa: E402


class SpreadTest(unittest.TestCase):
    def test_median_and_range_leave_out_missing_runs(self):
        self.assertEqual(rf.spread([3, None, 1, 2]), (2, 1, 3))
        self.assertEqual(rf.spread([4, 1]), (2.5, 1, 4))
        self.assertIsNone(rf.spread([None, None]))
        self.assertIsNone(rf.spread([]))

    def test_text(self):
        self.assertEqual(rf.fmt_spread([0.058, 0.05, 0.11], 0, 1000), "58 [50-110]")
        self.assertEqual(rf.fmt_spread([1.5, None], 2), "1.50")
        self.assertEqual(rf.fmt_spread([None]), "-")


class RatioTest(unittest.TestCase):
    def test_one_noisy_run_does_not_decide_the_median(self):
        program = [0.06, 0.30, 0.07]
        reference = [0.05, 0.05, 0.06]
        median, _, high = rf.spread(rf.ratios(program, reference))
        self.assertLessEqual(median, 1.5)
        self.assertGreater(high, 1.5)

    def test_runs_without_a_figure_give_no_ratio(self):
        self.assertEqual(rf.ratios([1, None, 2], [2, 1, 0]), [0.5, None, None])

    def test_per_run_across_lists(self):
        self.assertEqual(rf.per_run(sum, [1, None, None], [2, 3, None]), [3, 3, None])
        self.assertEqual(rf.per_run(max, [1, 5], [2, 3]), [2, 5])

    def test_mean_error(self):
        self.assertAlmostEqual(rf.mean_error_percent(1.0001, 1), 0.01)
        self.assertIsNone(rf.mean_error_percent(None, 1))



class StallTest(unittest.TestCase):
    def test_overran_counts_the_whole_steps_a_gap_holds_beyond_one(self):
        cases = [
            ([1.0, 0.98, 1.02], 1, 0),   # on time
            ([1.9, 0.1, 1.0], 1, 0),     # late by less than a Step, caught up
            ([2.0, 1.0], 1, 1),          # one deadline skipped
            ([8.4, 0.1, 0.1, 1.0], 1, 7),  # a stall, then a burst that makes most of it up
            ([10.2, 29.9], 10, 1),
        ]
        for intervals, step, overran in cases:
            self.assertEqual(rf.overran_deadlines(intervals, step), overran, intervals)
        self.assertIsNone(rf.overran_deadlines(None, 1))


class ProgramSkippedTest(unittest.TestCase):
    def test_the_count_named_at_disconnect_or_in_the_tooltip(self):
        port = "/tmp/vororuder-bench-tty-123を切断しました"
        lost = "．ログに書けなかったバイト: 5"
        driver = {"pane0_at_disconnect": port + lost + "．スキップした周期: 7"}
        self.assertEqual(rf.program_skipped(driver, True), 7)
        driver = {"pane0_at_disconnect": port, "interval_tooltip": "スキップした周期: 3"}
        self.assertEqual(rf.program_skipped(driver, True), 3)

    def test_no_count_named_is_0_only_where_the_program_counts(self):
        driver = {"pane0_at_disconnect": "/tmp/vororuder-bench-tty-123を切断しました"}
        self.assertEqual(rf.program_skipped(driver, True), 0)
        self.assertIsNone(rf.program_skipped(driver, False))
        self.assertIsNone(rf.program_skipped(None, True))

    def test_whether_the_program_counts(self):
        self.assertTrue(rf.counts_skipped([None, {"interval_tooltip": "スキップした周期: 1"}]))
        self.assertFalse(rf.counts_skipped([{"pane0_at_disconnect": "COM1を切断しました"}]))

    def test_a_run_counts_over_all_its_turns(self):
        self.assertEqual(rf.total([2, 0, 5]), 7)
        self.assertIsNone(rf.total([2, None]))  # a turn without its figure: the run has none
        self.assertIsNone(rf.total([]))


def turn(intervals, skipped=0, steal=(0, 0), own=None, run=1, number=1, **status):
    """A sender's turn as the report reads it: the device end's figures, intervals, steal; the
    runner's exit_status where given."""
    return {"run": run, "turn": number, "intervals": intervals, "own_skipped": own, **status,
            "device": {"commands": len(intervals) + 1, "skipped_deadlines": skipped,
                       "bunched_commands": 0},
            "steal": {"steal_ticks_at_start": steal[0], "steal_ticks_at_end": steal[1]},
            "steal_ms": (steal[1] - steal[0]) * 10}


def round_of(program, ref, plain=None, runner=None):
    return {"program": program, "ref": ref, "ref_plain": plain, "runner": runner}


ON_TIME = [1.0] * 98 + [1.02, 0.98]


class PoolTest(unittest.TestCase):
    def test_percentiles_and_means_come_from_the_pooled_intervals(self):
        # Each turn alone has its p99 at 10 us; pooled, the 2 late ones of 200 are the top 1 %
        # and the p99 is the next, not the median of the turns' p99s.
        late = [1.0] * 97 + [1.01, 1.3, 1.3]
        p = rf.pool([turn(late), turn(ON_TIME)], 1)
        self.assertEqual(p["turns"], 2)
        self.assertEqual(p["commands"], 202)
        self.assertAlmostEqual(p["deviation_p99_ms"], 0.02)
        self.assertAlmostEqual(p["deviation_worst_ms"], 0.3)
        self.assertAlmostEqual(p["interval_mean_ms"], (sum(late) + sum(ON_TIME)) / 200)

    def test_counts_are_summed_and_a_skipped_deadline_is_a_deadline_of_the_mean(self):
        # 1000 commands over 1009 ms with 10 deadlines skipped: the grid ran at 1 ms.
        gaps = [1009 / 999] * 999
        p = rf.pool([turn(gaps[:500], 4, own=4), turn(gaps[500:], 6, own=5)], 1)
        self.assertEqual(p["skipped_deadlines"], 10)
        self.assertEqual(p["own_skipped"], 9)
        self.assertAlmostEqual(p["grid_mean_ms"], 1.0)
        p = rf.pool([turn([2.0, 3.0, 1.0]), turn([1.0], own=0)], 1)
        self.assertEqual(p["overran"], 3)
        self.assertIsNone(p["own_skipped"])  # a turn without the program's count
        self.assertIsNone(rf.pool([], 1))

    def test_nearest_rank_percentile(self):
        values = list(range(1, 1001))
        self.assertEqual(rf.percentile(values, 99), 990)
        self.assertEqual(rf.percentile(values, 99.9), 999)
        self.assertEqual(rf.percentile([5], 99), 5)
        self.assertIsNone(rf.percentile([], 99))


class StealRuleTest(unittest.TestCase):
    def test_a_turn_is_stalled_when_the_steal_time_rose(self):
        cases = [
            ({"steal_ticks_at_start": 120, "steal_ticks_at_end": 121}, True),
            ({"steal_ticks_at_start": 120, "steal_ticks_at_end": 120}, False),
            ({"steal_ticks_at_start": 0, "steal_ticks_at_end": 0}, False),  # no steal at all
            (None, False),
        ]
        for steal, stalled in cases:
            self.assertEqual(rf.stalled_by_host(steal), stalled, steal)

    def test_both_senders_of_a_round_leave_together(self):
        quiet, stalled = turn(ON_TIME), turn(ON_TIME, steal=(7, 8))
        rounds = [round_of(quiet, quiet, stalled),  # the extra row's stall keeps the round
                  round_of(quiet, stalled, quiet),
                  round_of(stalled, quiet, quiet),
                  round_of(None, quiet, quiet)]
        judged, left_out, lacking = rf.sort_rounds(rounds)
        self.assertEqual(judged, rounds[:1])
        self.assertEqual(left_out, rounds[1:3])
        self.assertEqual(lacking, rounds[3:])

    def test_the_runner_pairs_with_the_reference_apart_from_the_program(self):
        quiet, stalled = turn(ON_TIME), turn(ON_TIME, steal=(7, 8))
        rounds = [round_of(stalled, quiet, runner=quiet),  # the program's stall: runner judged
                  round_of(quiet, quiet, runner=stalled),  # the runner's: program judged
                  round_of(quiet, stalled, runner=quiet),  # the reference's: neither
                  round_of(quiet, quiet)]                  # no runner turn
        paired = ("runner", "ref")
        judged, left_out, lacking = rf.sort_rounds(rounds, paired)
        self.assertEqual((judged, left_out, lacking), ([rounds[0]], rounds[1:3], [rounds[3]]))
        judged, left_out, lacking = rf.sort_rounds(rounds)
        self.assertEqual((judged, left_out, lacking), ([rounds[1], rounds[3]],
                                                       [rounds[0], rounds[2]], []))


def verdicts(rounds, judged_by_design=True, no_skips=False, step=1, sender="program",
             sender_name="program"):
    judged, _, _ = rf.sort_rounds(rounds, (sender, "ref"))
    pooled = rf.pool_senders(judged, step)
    return {v["target"].split(": ", 1)[1]: v for v in rf.tick_verdicts(
        "Step 1", pooled, len(judged), len(rounds), step, judged_by_design, no_skips, sender,
        sender_name)}


class TickVerdictTest(unittest.TestCase):
    def test_a_stalled_round_is_left_out_of_the_verdicts(self):
        # The stall gave the program a 9 ms gap; the turns beside it were clean.
        stall = [9.0] + [0.1] * 8 + ON_TIME
        rounds = [round_of(turn(ON_TIME), turn(ON_TIME))] * 14 + [
            round_of(turn(stall, skipped=8, own=8, steal=(50, 51)), turn(ON_TIME))]
        v = verdicts(rounds, no_skips=True)
        self.assertEqual(v["p99 dev, program / reference"]["result"], "pass")
        self.assertAlmostEqual(v["p99 dev, program / reference"]["value"], 1.0)
        self.assertEqual(v["skipped deadlines at the device end"]["result"], "pass")
        self.assertEqual(v["mean interval per deadline off Step (%)"]["result"], "pass")
        self.assertEqual(rf.failed(list(v.values())), [])

    def test_on_a_machine_without_steal_every_turn_is_judged(self):
        late = [1.0] * 94 + [1.5, 0.5] * 3
        rounds = [round_of(turn(late, steal=(0, 0)), turn(ON_TIME, steal=(0, 0)))] * 10
        v = verdicts(rounds)
        self.assertEqual(v["p99 dev, program / reference"]["result"], "short")
        self.assertEqual(rf.failed(list(v.values())), ["Step 1: p99 dev, program / reference"])

    def test_too_few_judged_turns_are_not_judged_and_fail_the_bench(self):
        quiet, stalled = turn(ON_TIME), turn(ON_TIME, steal=(3, 4))
        rounds = [round_of(quiet, quiet)] * 9 + [round_of(quiet, stalled)] * 6
        v = verdicts(rounds, no_skips=True)
        reason = "not judged: the host stalled 6 of 15 turns"
        for name in ("p99 dev, program / reference", "mean interval per deadline off Step (%)",
                     "skipped deadlines at the device end"):
            self.assertEqual(v[name]["result"], reason)
        self.assertEqual(v["mean interval off Step (%)"]["result"], "reported")
        self.assertEqual(len(rf.failed(list(v.values()))), 4)
        for rounds, reason in ((5, "not judged: 5 turns in the series, 10 needed"),
                               (1, "not judged: 1 turn in the series, 10 needed")):
            v = verdicts([round_of(quiet, quiet)] * rounds)
            self.assertEqual(v["p99 dev, program / reference"]["result"], reason)
        # Rows at normal priority are reported however few their turns.
        v = verdicts([round_of(quiet, stalled)] * 12, judged_by_design=False)
        self.assertEqual({x["result"] for x in v.values()}, {"not measured"})
        self.assertEqual(rf.failed(list(v.values())), [])

    def test_skipped_deadlines_where_real_time_priority_is_had(self):
        # The program's own count may not exceed the deadlines the reference overran beside it.
        ref_overran = [3.0] + ON_TIME  # two overran deadlines
        cases = [
            (0, 2, "pass", "pass"),
            (0, 3, "pass", "short"),
            (1, 0, "short", "pass"),
        ]
        for device_skipped, own, device_result, own_result in cases:
            rounds = [round_of(turn(ON_TIME, own=0), turn(ON_TIME))] * 9 + [
                round_of(turn(ON_TIME, skipped=device_skipped, own=own), turn(ref_overran))]
            v = verdicts(rounds, no_skips=True)
            self.assertEqual(v["skipped deadlines at the device end"]["result"], device_result)
            own_verdict = v["program's own skip count vs ref's overran"]
            self.assertEqual((own_verdict["value"], own_verdict["bound"], own_verdict["result"]),
                             (own, 2, own_result))


class RunnerVerdictTest(unittest.TestCase):
    def test_the_runner_is_judged_like_the_program_under_its_own_name(self):
        # The runner skips where the program kept every deadline; the program's stall leaves the
        # program's round out but not the runner's.
        stall = [9.0] + [0.1] * 8 + ON_TIME
        late = [1.0] * 94 + [1.5, 0.5] * 3
        rounds = [round_of(turn(ON_TIME, own=0), turn(ON_TIME),
                           runner=turn(late, skipped=1, own=1))] * 11 + [
            round_of(turn(stall, own=8, steal=(5, 6)), turn(ON_TIME),
                     runner=turn(late, skipped=1, own=1))]
        v = verdicts(rounds, no_skips=True, sender="runner", sender_name="vororuder-run")
        self.assertEqual({x["target"].split(": ")[0] for x in v.values()},
                         {"Step 1, vororuder-run"})
        self.assertEqual(v["p99 dev, vororuder-run / reference"]["result"], "short")
        self.assertEqual(v["skipped deadlines at the device end"]["value"], 12)
        own = v["vororuder-run's own skip count vs ref's overran"]
        self.assertEqual((own["value"], own["bound"], own["result"]), (12, 0, "short"))
        self.assertEqual(len(rf.failed(list(v.values()))), 4)
        self.assertEqual(v["turns not ended with exit status 0"]["result"], "pass")
        program = verdicts(rounds, no_skips=True)
        self.assertEqual(rf.failed(list(program.values())), [])

    def test_a_runner_turn_that_failed_fails_its_rows(self):
        # A run that ends early (the port went away) leaves on-time intervals; its status tells.
        for statuses, unclean in (([0] * 10, 0), ([0] * 9 + [3], 1), ([0] * 9 + [None], 1)):
            rounds = [round_of(turn(ON_TIME), turn(ON_TIME), runner=turn(ON_TIME, exit_status=s))
                      for s in statuses]
            v = verdicts(rounds, sender="runner", sender_name="vororuder-run")
            exits = v["turns not ended with exit status 0"]
            self.assertEqual((exits["value"], exits["result"]),
                             (unclean, "pass" if unclean == 0 else "short"), statuses)
            self.assertNotIn("turns not ended with exit status 0",
                             verdicts(rounds))  # the program's rows have no such verdict


class StartupTest(unittest.TestCase):
    def test_the_worst_start_and_failed_starts(self):
        cases = [
            ({"startup_ms": [4.0, 3.0, 9.5], "exit_statuses": [0, 0, 0]}, 3, 0, 4.0, 9.5),
            # No byte within the probe's wait: the worst is infinite.
            ({"startup_ms": [4.0, None, 3.0], "exit_statuses": [0, 0, 0]}, 3, 1, 3.5, math.inf),
            # A byte came, but the run failed.
            ({"startup_ms": [4.0, 3.0], "exit_statuses": [0, 3]}, 2, 1, 3.5, math.inf),
            ({"startup_ms": [None], "exit_statuses": [127]}, 1, 2, None, math.inf),
        ]
        for doc, starts, failed, median, worst in cases:
            f = rf.startup_figures(doc)
            self.assertEqual((f["starts"], f["failed"], f["median_ms"], f["worst_ms"]),
                             (starts, failed, median, worst), doc)
        self.assertIsNone(rf.startup_figures(None))
        self.assertIsNone(rf.startup_figures({"startup_ms": []}))


class ReportTest(unittest.TestCase):
    """bench/report.py on a series of fixture files: the table, the verdicts, the exit status."""

    def write_series(self, directory, runs, turns, stalled, startup_ms=(3.0, 4.5),
                     report_mb_per_s=None):
        for name, mb_per_s in (report_mb_per_s or {}).items():
            with open(os.path.join(directory, name), "w") as f:
                json.dump({"commands": 100, "log_bytes": 1e9, "mb_per_s": mb_per_s,
                           "peak_rss_mb": 5.0, "wc_mb_per_s": 12000.0,
                           "ratio_to_wc": mb_per_s / 12000.0, "load": "0 0 0"}, f)
        with open(os.path.join(directory, "meta.json"), "w") as f:
            json.dump({"quick": False, "load_at_start": "0 0 0", "cpus": 4, "turns": turns,
                       "steps": [1]}, f)
        for run in range(1, runs + 1):
            run_dir = os.path.join(directory, f"run{run}")
            os.mkdir(run_dir)
            with open(os.path.join(run_dir, "startup.json"), "w") as f:
                json.dump({"startup_ms": list(startup_ms),
                           "exit_statuses": [0] * len(startup_ms)}, f)
            for key, t in ((key, t) for key in ("tick_1", "busy_root")
                           for t in range(1, turns + 1)):
                kinds = ("program", "ref", "ref_plain") + (("runner",) if key == "busy_root"
                                                           else ())
                for kind in kinds:
                    name = os.path.join(run_dir, f"{key}_{kind}_t{t}")
                    with open(name + ".json", "w") as f:
                        json.dump({"commands": 101, "skipped_deadlines": 0,
                                   "bunched_commands": 0}, f)
                    with open(name + ".intervals", "w") as f:
                        f.write("".join(f"{v:.6f}\n" for v in ON_TIME))
                    if kind == "runner":
                        with open(name + "_sender.json", "w") as f:
                            json.dump({"skipped_deadlines": 0, "exit_status": 0}, f)
                        with open(name + "_scheduling.txt", "w") as f:
                            f.write("vororuder-run: SCHED_FIFO 10\n")
                    rose = kind == "ref" and (run, t) in stalled
                    with open(name + "_steal.json", "w") as f:
                        json.dump({"steal_ticks_at_start": 40, "steal_ticks_at_end": 41 if rose
                                   else 40, "steal_ms": 10 if rose else 0}, f)

    def report(self, runs, turns, stalled, **fixture):
        with tempfile.TemporaryDirectory() as directory:
            self.write_series(directory, runs, turns, stalled, **fixture)
            done = subprocess.run([sys.executable, os.path.join(HERE, "report.py"), directory],
                                  capture_output=True, text=True)
            with open(os.path.join(directory, "summary.json")) as f:
                return done, json.load(f)

    def test_a_series_with_enough_judged_turns_passes(self):
        done, summary = self.report(2, 6, {(2, 3)})
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        self.assertIn("Step 1: 12 turns: 11 judged, 1 left out (stalled by the host)",
                      done.stdout)
        self.assertIn("stalled: run 2, turn 3", done.stdout)
        tick = summary["tick"]["tick_1"]
        self.assertEqual(tick["left_out"], [{"run": 2, "turn": 3, "steal_ms": {
            "program": 0, "ref": 10, "ref_plain": 0}}])
        self.assertEqual(tick["pooled"]["program"]["turns"], 11)
        # Root with a busy processor: the skip verdicts beside the others, all met.
        results = {t["target"]: t["result"] for t in summary["targets"]}
        self.assertEqual(results["Step 1, busy CPU 0, root: skipped deadlines at the device end"],
                         "pass")
        self.assertEqual(len([name for name in results if name.startswith("Step 1, busy")]), 11)
        # The runner's rows beside the program's, judged alike.
        runner = "Step 1, busy CPU 0, root, vororuder-run: "
        self.assertEqual(results[runner + "p99 dev, vororuder-run / reference"], "pass")
        self.assertEqual(results[runner + "turns not ended with exit status 0"], "pass")
        self.assertEqual(results[runner + "vororuder-run's own skip count vs ref's overran"],
                         "pass")
        self.assertEqual(summary["tick"]["busy_root"]["runner"]["judged"], 11)
        self.assertIsNone(summary["tick"]["tick_1"]["runner"])
        self.assertIn("Step 1, busy CPU 0, root, vororuder-run with the reference: 12 turns: "
                      "11 judged", done.stdout)
        self.assertIn("; vororuder-run vororuder-run: SCHED_FIFO 10", done.stdout)
        startup = "vororuder-run --once: exec to its first command's first byte, worst start (ms)"
        self.assertEqual(results[startup], "pass")

    def test_a_slow_start_fails_the_bench(self):
        done, summary = self.report(2, 6, set(), startup_ms=(3.0, 51.0))
        self.assertEqual(done.returncode, 1, done.stdout + done.stderr)
        self.assertIn("  vororuder-run --once: exec to its first command's first byte",
                      done.stdout.split("Not passed")[1])

    def test_each_report_row_is_judged_on_its_own(self):
        done, summary = self.report(2, 6, set(), report_mb_per_s={
            "report_bench.json": 1100.0, "report_bench_exchange.json": 950.0})
        self.assertEqual(done.returncode, 1, done.stdout + done.stderr)
        results = {t["target"]: t["result"] for t in summary["targets"]}
        self.assertEqual(results["run report: log read per second on one core (MB/s)"], "pass")
        judged = ("run report, --expect with the exchange log: log read per second on one core "
                  "(MB/s)")
        self.assertEqual(results[judged], "short")
        self.assertIn("  " + judged, done.stdout.split("Not passed")[1])
        self.assertEqual(summary["run_report_expect_exchange"]["mb_per_s"], 950.0)
        self.assertIn("--expect, with the exchange log", done.stdout)

    def test_a_series_with_too_few_judged_turns_fails_and_says_which(self):
        done, summary = self.report(2, 5, {(1, 2)})
        self.assertEqual(done.returncode, 1, done.stdout + done.stderr)
        self.assertIn("not judged: the host stalled 1 of 10 turns", done.stdout)
        self.assertIn("Not passed", done.stdout)
        self.assertIn("  Step 1: p99 dev, program / reference", done.stdout.split("Not passed")[1])
        self.assertFalse(summary["passed"])


HERE = os.path.dirname(os.path.abspath(__file__))


if __name__ == "__main__":
    unittest.main()
