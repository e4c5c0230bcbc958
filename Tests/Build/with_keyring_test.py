#!/usr/bin/env python3
"""Where the Secret Service that scripts/with-keyring starts keeps its keyring: in memory, so that
no keychain call of a test waits for a busy disk."""

import json
import os
import pathlib
import re
import subprocess
import sys
import unittest

SCRIPTS = pathlib.Path(__file__).resolve().parents[2] / "scripts"


def probe():
    """Run on the keyring's bus: prints where the daemon that owns the Secret Service keeps its
    keyrings, and the kind of file system that folder is on."""
    answer = subprocess.run(
        ["gdbus", "call", "--session", "--dest", "org.freedesktop.DBus",
         "--object-path", "/org/freedesktop/DBus",
         "--method", "org.freedesktop.DBus.GetConnectionUnixProcessID", "org.freedesktop.secrets"],
        check=True, capture_output=True, text=True).stdout
    pid = re.search(r"uint32 (\d+)", answer).group(1)
    environment = pathlib.Path(f"/proc/{pid}/environ").read_bytes().split(b"\0")
    data = next(entry[len(b"XDG_DATA_HOME="):] for entry in environment
                if entry.startswith(b"XDG_DATA_HOME=")).decode()
    keyrings = pathlib.Path(data) / "keyrings"
    kind = subprocess.run(["stat", "-f", "-c", "%T", str(keyrings)],
                          check=True, capture_output=True, text=True).stdout.strip()
    print(json.dumps({"keyrings": sorted(p.name for p in keyrings.iterdir()), "fileSystem": kind}))


class KeyringInMemory(unittest.TestCase):
    def test_the_login_keyring_is_written_to_memory(self):
        environment = dict(os.environ)
        # A bus and a daemon of its own, even inside a run that already has one.
        environment.pop("CORVANE_TEST_BUS", None)
        run = subprocess.run([str(SCRIPTS / "with-keyring"), sys.executable, __file__, "--probe"],
                             env=environment, capture_output=True, text=True, timeout=60)
        self.assertEqual(run.returncode, 0, run.stderr)
        found = json.loads(run.stdout.strip().splitlines()[-1])
        self.assertIn("login.keyring", found["keyrings"])
        self.assertEqual(found["fileSystem"], "tmpfs")


if __name__ == "__main__":
    if sys.argv[1:] == ["--probe"]:
        probe()
    else:
        unittest.main()
