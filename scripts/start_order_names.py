#!/usr/bin/env python3
"""The program's functions that a start ran, in the order it first ran them, from callgrind's profile
parts (scripts/start-order writes them).

Usage: start_order_names.py <folder of profile.* parts> <order file to write> <program>
"""

import pathlib
import re
import subprocess
import sys


def part_order(path):
    # profile.<pid>.<n> in the order written; profile.<pid>, the part the program's end wrote, last.
    fields = path.name.split(".")
    return int(fields[2]) if len(fields) == 3 else 1 << 30


def own_functions(program):
    listed = subprocess.run(["nm", "--defined-only", str(program)], capture_output=True, text=True, check=True)
    return {fields[2] for fields in map(str.split, listed.stdout.splitlines())
            if len(fields) == 3 and fields[1] in "tTwW"}


def start_functions(parts, program_name, own):
    """The names of `own` that the parts' code of the program ran, each once, first run first.

    Valgrind gives code outside the section named .text (the start's own section, where the last
    order placed it) no object, only its symbol: such code counts when the program's symbol table
    has the name."""
    names, seen = [], set()
    for part in parts:
        objects, functions, current = {}, {}, None
        for line in part.read_text(errors="replace").splitlines():
            m = re.match(r"^(c?ob|c?fn)=\((\d+)\)(?: (.*))?$", line)
            if not m:
                continue
            kind, key, name = m.groups()
            table = objects if kind.endswith("ob") else functions
            if name:
                table[key] = name
            if kind == "ob":
                current = objects[key]
            elif kind == "fn" and current and (current.endswith("/" + program_name) or current == "???"):
                # Valgrind marks a recursion's levels ("name'2") and names some code of its own, such
                # as "(below main)", which the symbol table doesn't have.
                name = re.sub(r"'\d+$", "", functions[key])
                if name not in seen and name in own:
                    seen.add(name)
                    names.append(name)
    return names


def main():
    folder, written, program = map(pathlib.Path, sys.argv[1:4])
    parts = sorted(folder.glob("profile.*"), key=part_order)
    names = start_functions(parts, program.name, own_functions(program))
    written.write_text("".join(n + "\n" for n in names))
    print(f"{len(names)} functions written to {written}")


if __name__ == "__main__":
    main()
