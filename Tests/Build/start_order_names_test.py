#!/usr/bin/env python3
"""Which functions scripts/start_order_names.py takes from a start's profile parts."""

import pathlib
import sys
import tempfile
import unittest

SCRIPT = pathlib.Path(__file__).resolve().parents[2] / "scripts" / "start_order_names.py"
sys.path.insert(0, str(SCRIPT.parent))
import start_order_names  # noqa: E402

OWN = {"_ZN7corvane7ProgramC2Ev", "_ZN7corvane4Look4fontEv", "_ZN7corvane8AppModel4loadEv", "main"}

# The program's code placed by the last order has no object in the profile ("???"), as valgrind
# writes it; a library's code, valgrind's own names and a recursion's levels come in between.
FIRST_PART = """\
ob=(1) /usr/lib/libQt6Core.so.6
fl=(1) ???
fn=(1) _ZN7QObjectC2EPS_
ob=(2) ???
fn=(2) main
cob=(3) /home/person/Applications/CorvaneVPN/CorvaneVPN
cfn=(3) _ZN7corvane8AppModel4loadEv
fn=(4) memcpy
fn=(5) (below main)
fn=(6) _ZN7corvane7ProgramC2Ev'2
ob=(3)
fn=(3)
"""
LATER_PART = """\
ob=(1) /home/person/Applications/CorvaneVPN/CorvaneVPN
fn=(1) _ZN7corvane4Look4fontEv
fn=(2) main
"""


class StartOrderNamesTest(unittest.TestCase):
    def test_takes_the_programs_functions_placed_or_not_once_each_in_the_order_first_run(self):
        with tempfile.TemporaryDirectory() as folder:
            first = pathlib.Path(folder, "profile.7.1")
            first.write_text(FIRST_PART)
            later = pathlib.Path(folder, "profile.7.2")
            later.write_text(LATER_PART)
            self.assertEqual(start_order_names.start_functions([first, later], "CorvaneVPN", OWN),
                             ["main", "_ZN7corvane7ProgramC2Ev", "_ZN7corvane8AppModel4loadEv",
                              "_ZN7corvane4Look4fontEv"])

    def test_parts_are_read_in_the_order_written_and_the_end_of_the_program_last(self):
        names = ["profile.7", "profile.7.10", "profile.7.2", "profile.7.1"]
        ordered = sorted((pathlib.Path(name) for name in names), key=start_order_names.part_order)
        self.assertEqual([path.name for path in ordered], ["profile.7.1", "profile.7.2", "profile.7.10", "profile.7"])


if __name__ == "__main__":
    unittest.main()
