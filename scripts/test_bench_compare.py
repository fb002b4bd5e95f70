#!/usr/bin/env python3
"""The noise rule of scripts/bench-compare: what it reports and what it leaves out."""

import importlib.machinery
import importlib.util
import os
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
_loader = importlib.machinery.SourceFileLoader("bench_compare", os.path.join(HERE, "bench-compare"))
_spec = importlib.util.spec_from_loader("bench_compare", _loader)
bc = importlib.util.module_from_spec(_spec)
_loader.exec_module(bc)


def row(name, real, unit="ns", **counters):
    r = {"name": name, "run_name": name, "run_type": "iteration", "repetitions": 1,
         "repetition_index": 0, "threads": 1, "iterations": 100, "real_time": real,
         "cpu_time": real, "time_unit": unit}
    r.update(counters)
    return r


def agg(run_name, which, real, **counters):
    r = row(f"{run_name}_{which}", real, **counters)
    r.update(run_name=run_name, run_type="aggregate", aggregate_name=which, repetitions=3)
    return r


def doc(*rows):
    return {"context": {"executable": "build/release/x_bench"}, "benchmarks": list(rows)}


def compare(base, run, *flags):
    return bc.compare(doc(*base), doc(*run), bc.parse_args(["x.json", *flags]))


class NoiseRuleTest(unittest.TestCase):
    def test_each_metric_against_its_own_threshold(self):
        # (what, baseline counters, run counters, real_time old/new, reported metric or None)
        cases = [
            ("timing within 25%", {}, {}, (100, 120), None),
            ("timing beyond 25%", {}, {}, (100, 130), "real_time"),
            ("faster beyond 25% too", {}, {}, (100, 70), "real_time"),
            ("p99 counter is a timing", {"early_p99_ms": 1.0}, {"early_p99_ms": 1.2}, (100, 100), None),
            ("p99 counter beyond", {"early_p99_ms": 1.0}, {"early_p99_ms": 1.4}, (100, 100), "early_p99_ms"),
            ("count within 2%", {"objects": 1000}, {"objects": 1015}, (100, 100), None),
            ("count beyond 2%", {"objects": 1000}, {"objects": 1100}, (100, 100), "objects"),
            ("count change below the floor", {"allocs/cast": 8e-6}, {"allocs/cast": 2e-5}, (100, 100), None),
            ("zero becomes non-zero", {"allocs/frame": 0}, {"allocs/frame": 1}, (100, 100), "allocs/frame"),
            ("zero stays zero", {"allocs/frame": 0}, {"allocs/frame": 0}, (100, 100), None),
        ]
        for what, old_c, new_c, (old_t, new_t), reported in cases:
            with self.subTest(what):
                lines = compare([row("BM_A", old_t, **old_c)], [row("BM_A", new_t, **new_c)])
                if reported is None:
                    self.assertEqual(lines, [])
                else:
                    self.assertEqual(len(lines), 2 if reported == "real_time" else 1, lines)
                    self.assertTrue(lines[0].startswith(f"BM_A {reported}: "), lines)

    def test_thresholds_are_configurable(self):
        base, run = [row("BM_A", 100, pieces=100)], [row("BM_A", 110, pieces=101)]
        self.assertEqual(compare(base, run), [])
        lines = compare(base, run, "--time-threshold", "0.05", "--count-threshold", "0.005")
        self.assertEqual([l.split(":")[0] for l in lines], ["BM_A real_time", "BM_A cpu_time", "BM_A pieces"])

    def test_units_and_repetitions(self):
        # The same time in another unit is no change; of repetitions only the median counts,
        # whatever the single runs, the mean or the spread say.
        base = [row("BM_T", 2.0, unit="ms"),
                row("BM_R", 1), row("BM_R", 1), agg("BM_R", "mean", 50), agg("BM_R", "median", 100),
                agg("BM_R", "stddev", 1), agg("BM_R", "cv", 0.01)]
        run = [row("BM_T", 2000.0, unit="us"),
               row("BM_R", 900), row("BM_R", 900), agg("BM_R", "mean", 900), agg("BM_R", "median", 110),
               agg("BM_R", "stddev", 800), agg("BM_R", "cv", 0.02)]
        self.assertEqual(compare(base, run), [])
        run[4]["real_time"] = 200
        self.assertEqual([l.split(":")[0] for l in compare(base, run)], ["BM_R_median real_time"])
        # Beyond the threshold but within three of the repetitions' spread: noise.
        run[6]["real_time"] = 0.4
        self.assertEqual(compare(base, run), [])

    def test_benchmarks_new_missing_and_failing(self):
        base = [row("BM_Old", 1), row("BM_Kept", 1)]
        failing = row("BM_Kept", 1)
        failing.update(error_occurred=True, error_message="scene did not load")
        lines = compare(base, [failing, row("BM_New", 1)])
        self.assertEqual(lines, ["BM_Kept: ran -> error: scene did not load",
                                 "BM_New: new (not in the baseline)",
                                 "BM_Old: missing from this run"])
        # A filtered run leaves the rest out on purpose.
        filtered = bc.parse_args(["x.json", "--", "--benchmark_filter=BM_Kept"])
        self.assertEqual(bc.compare(doc(*base), doc(row("BM_Kept", 1)), filtered), [])


    def test_a_filtered_recording_replaces_only_its_benchmarks(self):
        old = [row("BM_Loop", 1), agg("BM_Big", "median", 1), agg("BM_Big", "cv", 0.1), row("BM_Dense", 1)]
        new = [agg("BM_Big", "median", 2)]
        self.assertEqual([(r["name"], r["real_time"]) for r in bc.merged_rows(old, new)],
                         [("BM_Loop", 1), ("BM_Dense", 1), ("BM_Big_median", 2)])


if __name__ == "__main__":
    unittest.main()
