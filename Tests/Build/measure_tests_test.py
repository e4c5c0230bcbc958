#!/usr/bin/env python3
"""What scripts/measure-tests reports of a first scripts/run, from a machine without a test tree."""

import contextlib
import importlib.machinery
import importlib.util
import io
import pathlib
import sys
import tempfile
import unittest
from unittest import mock

SCRIPT = pathlib.Path(__file__).resolve().parents[2] / "scripts" / "measure-tests"
loader = importlib.machinery.SourceFileLoader("measure_tests", str(SCRIPT))
spec = importlib.util.spec_from_loader("measure_tests", loader)
measure = importlib.util.module_from_spec(spec)
loader.exec_module(measure)

# Ninja's log of a run tree built once: steps finish out of order; the build spans 2.5 to 92.5 s.
NINJA_LOG = """# ninja log v5
2500\t4000\t0\tCMakeFiles/cmake.verify_globs\taa
30000\t92500\t1\tbin/CorvaneVPN\tbb
4000\t60000\t2\tCorvaneVPNCore/CMakeFiles/CorvaneVPNCore.dir/Core_0.cpp.o\tcc
"""
EVERY_COMPANION = set(measure.RUN_COMPANIONS)


def shown(beside=EVERY_COMPANION, left=frozenset(), at=90.0):
    found = measure.RunToWindow()
    found.shown, found.cpu, found.beside, found.left, found.loads = at, measure.Cpu(300, 30), set(beside), left, [4.0]
    return found


class RunToWindowFiguresTest(unittest.TestCase):
    def figures(self, found, log=NINJA_LOG):
        """The figure lines of `--run-to-window --fresh-run-tree --no-run` on a machine with a run tree only."""
        with tempfile.TemporaryDirectory() as root:
            run_tree = pathlib.Path(root) / "build/run"
            run_tree.mkdir(parents=True)
            if log is not None:
                (run_tree / ".ninja_log").write_text(log)
            printed = io.StringIO()
            arguments = ["measure-tests", "--run-to-window", "--fresh-run-tree", "--no-run"]
            with mock.patch.object(measure, "ROOT", pathlib.Path(root)), \
                    mock.patch.object(measure, "run_to_window", return_value=found), \
                    mock.patch.object(sys, "argv", arguments), contextlib.redirect_stdout(printed):
                measure.main()
        return printed.getvalue().split("\nfigures:\n", 1)[1]

    def test_a_machine_without_a_test_tree_gets_the_run_figures_and_the_run_trees_slowest_steps(self):
        figures = self.figures(shown())
        self.assertRegex(figures, r"scripts/run to its window \(from no run tree, -j \d+\): 1\.5 min wall, "
                                  r"5\.5 CPU min \(5\.0 user \+ 0\.5 system\); 1-min load 4\.0 on average")
        self.assertIn("beside it: CorvaneVPNWidgets, corvane-dev-service, corvane-dev-tunnel-extension\n", figures)
        self.assertIn("stopping the application: everything stopped", figures)
        self.assertIn("its build alone (Ninja's first step to its last): 1.5 min wall", figures)
        self.assertIn("steps of the last build: 1 compiles 0.9 min", figures)

    def test_what_did_not_start_or_did_not_stop_is_named(self):
        cases = [
            ("a companion that never started", shown(beside=EVERY_COMPANION - {"CorvaneVPNWidgets"}),
             "not running: CorvaneVPNWidgets"),
            ("a companion left after the application stopped", shown(left={"corvane-dev-service"}),
             "stopping the application: left running: corvane-dev-service"),
            ("scripts/run still running after the application stopped", shown(left=None),
             "stopping the application: scripts/run did not end"),
            ("no window", measure.RunToWindow(), "the window never showed"),
        ]
        for name, found, expected in cases:
            with self.subTest(name):
                self.assertIn(expected, self.figures(found))

    def test_a_run_tree_without_a_build_log_gives_no_build_figure(self):
        figures = self.figures(shown(), log=None)
        self.assertIn("scripts/run to its window", figures)
        self.assertNotIn("its build alone", figures)


if __name__ == "__main__":
    unittest.main()
