"""Tests of the run figures: python3 bench/run_figures_test.py"""
import os
import sys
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

    def test_differences_need_both_runs(self):
        self.assertEqual(rf.differences([3, None, 0], [1, 2, 4]), [2, None, -4])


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

    def test_grid_mean_counts_skipped_deadlines_as_intervals(self):
        # 1000 commands over 1009 ms with 10 deadlines skipped: the grid ran at 1 ms.
        device = {"commands": 1000, "interval_mean_ms": 1009 / 999, "skipped_deadlines": 10}
        self.assertAlmostEqual(rf.grid_mean_ms(device), 1.0)
        self.assertAlmostEqual(rf.grid_mean_ms({"commands": 3, "interval_mean_ms": 2.0}), 2.0)
        self.assertIsNone(rf.grid_mean_ms({"commands": 1, "interval_mean_ms": 1.0}))
        self.assertIsNone(rf.grid_mean_ms(None))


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


if __name__ == "__main__":
    unittest.main()
