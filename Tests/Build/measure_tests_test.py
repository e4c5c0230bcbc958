#!/usr/bin/env python3
"""What scripts/measure-tests takes for the application's window, and what it reports of a first
scripts/run from a machine without a test tree."""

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
# Loading the script leaves no compiled copy in the checkout's scripts folder.
sys.dont_write_bytecode = True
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

# A display with the program's window and Qt's unmapped 1x1 leader window of the same name, which
# a search by name finds first.
WINDOW_TREE = """
xwininfo: Window id: 0x1d3 (the root window) (has no name)

  Root window id: 0x1d3 (the root window) (has no name)
  Parent window id: 0x0 (none)
     4 children:
     0x20000a "CorvaneVPN": ("CorvaneVPN" "CorvaneVPN")  880x600+0+0  +0+0
     0x20000c "CorvaneVPN": ()  1x1+0+0  +0+0
     0x400006 "CorvaneVPN: See if you're protected.": ("CorvaneVPNWidgets" "CorvaneVPNWidgets")  364x170+1060+16
     0x400008 "CorvaneVPNWidgets": ()  1x1+0+0  +0+0
"""


def display_with(mapped):
    """xwininfo on WINDOW_TREE's display, where only the windows in mapped are viewable."""
    def xwininfo(command, **_):
        if "-tree" in command:
            return mock.Mock(returncode=0, stdout=WINDOW_TREE)
        window = command[command.index("-id") + 1] if "-id" in command else "0x20000c"
        state = "IsViewable" if window in mapped else "IsUnMapped"
        return mock.Mock(returncode=0, stdout=f'xwininfo: Window id: {window}\n  Map State: {state}\n')
    return mock.patch.object(measure.subprocess, "run", side_effect=xwininfo)


def shown(beside=EVERY_COMPANION, left=frozenset(), at=90.0):
    found = measure.RunToWindow()
    found.shown, found.cpu, found.beside, found.left, found.loads = at, measure.Cpu(300, 30), set(beside), left, [4.0]
    return found


class WindowShownTest(unittest.TestCase):
    def test_the_window_counts_once_mapped_whatever_else_bears_its_title(self):
        cases = [
            ("the window mapped beside its leader", {"0x20000a"}, True),
            ("only windows whose title merely begins alike mapped", {"0x400006", "0x400008"}, False),
            ("nothing mapped yet", set(), False),
        ]
        for name, mapped, expected in cases:
            with self.subTest(name), display_with(mapped):
                self.assertEqual(measure.window_shown(":90", "CorvaneVPN"), expected)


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
