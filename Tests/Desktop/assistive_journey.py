#!/usr/bin/python3
"""A person who uses the program through assistive technology alone: the program runs on a real X
display with Qt's bridge to the accessibility bus, and this script, a client of that bus as a
screen reader is, signs in, connects and ticks "Launch CorvaneVPN at login". It runs in a session
bus and keyring of its own (dbus-run-session and scripts/with-keyring), and ends everything it
started."""

import argparse
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

TIMEOUT = 60.0
EMAIL = "someone@example.com"


class Failure(Exception):
    pass


def until(condition, what, timeout=TIMEOUT):
    """Waits for the condition, polling as QTest::qWaitFor does; fails with `what` at the time-out."""
    deadline = time.monotonic() + timeout
    while True:
        try:
            value = condition()
        except gi.repository.GLib.Error:
            value = None  # an element went away while it was read: ask again
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure(f"{what} never came")
        time.sleep(0.05)


class Lines:
    """A process's standard output, read line by line without blocking the waits."""

    def __init__(self, process):
        self.process = process
        self.buffer = b""
        os.set_blocking(process.stdout.fileno(), False)

    def next(self, prefix, what):
        def found():
            chunk = self.process.stdout.read()
            if chunk:
                self.buffer += chunk
            while b"\n" in self.buffer:
                line, self.buffer = self.buffer.split(b"\n", 1)
                text = line.decode(errors="replace").strip()
                if text.startswith(prefix):
                    return [text[len(prefix):]]  # a list, so that an empty rest still counts as found
            return None

        return until(found, what)[0]


def walk(node, depth=0):
    if node is None or depth > 40:
        return
    yield node
    try:
        count = node.get_child_count()
    except gi.repository.GLib.Error:
        return
    for i in range(count):
        try:
            child = node.get_child_at_index(i)
        except gi.repository.GLib.Error:
            continue
        yield from walk(child, depth + 1)


def showing(node):
    states = node.get_state_set()
    return states.contains(Atspi.StateType.SHOWING) and states.contains(Atspi.StateType.VISIBLE)


def find(root, role, name=None, pattern=None):
    for node in walk(root):
        try:
            if node.get_role_name() != role or not showing(node):
                continue
            label = node.get_name() or ""
            if name is not None and label != name:
                continue
            if pattern is not None and not re.search(pattern, label):
                continue
            return node
        except gi.repository.GLib.Error:
            continue
    return None


def described(root):
    return "; ".join(
        f"{n.get_role_name()} '{n.get_name()}'" for n in walk(root) if n.get_role_name() != "filler" and showing(n)
    )


def action_names(node):
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", DeprecationWarning)  # the only name that isn't translated
        return [node.get_action_name(i) for i in range(node.get_n_actions())]


def act(node, action):
    names = action_names(node)
    if action not in names:
        raise Failure(f"'{node.get_name()}' offers {names}, not {action}")
    node.do_action(names.index(action))


def press(root, role, name, action="Press"):
    """Finds the control and acts on it as a screen reader's user does: an element that went stale
    between the two (its page was rebuilt) is found again."""

    def pressed():
        node = find(root, role, name)
        if node is None or action not in action_names(node):
            return None
        node.do_action(action_names(node).index(action))
        return node

    return until(pressed, f"'{name}' offering {action}")


def frame(application, title):
    return until(lambda: find(application, "frame", title), f"a frame '{title}' (windows as frames)")


def start(processes, arguments, **kw):
    process = subprocess.Popen(arguments, **kw)
    processes.append(process)
    return process


def install_bundle(build, home, service_url):
    """The program as a person has it in ~/Applications/CorvaneVPN, naming the local service."""
    bundle = os.path.join(home, "Applications", "CorvaneVPN")
    os.makedirs(bundle)
    program = os.path.join(bundle, "CorvaneVPN")
    try:
        os.link(os.path.join(build, "CorvaneVPN"), program)
    except OSError:
        shutil.copy2(os.path.join(build, "CorvaneVPN"), program)
    for name in ("Resources", "corvane-web-engine.so"):
        os.symlink(os.path.join(build, name), os.path.join(bundle, name))
    with open(os.path.join(build, "Info.json")) as built:
        info = json.load(built)
    info["CorvaneVPNAPIBaseURL"] = service_url
    with open(os.path.join(bundle, "Info.json"), "w") as written:
        json.dump(info, written)
    return program


def journey(arguments, processes, scratch):
    home = os.environ["HOME"]
    config = os.environ.get("XDG_CONFIG_HOME", os.path.join(home, ".config"))
    runtime = os.path.join(scratch, "runtime")
    os.makedirs(runtime, mode=0o700)

    # An X display of its own: the offscreen platform has no accessibility bridge.
    read_end, write_end = os.pipe()
    start(processes, ["Xvfb", "-displayfd", str(write_end), "-nolisten", "tcp", "-screen", "0", "1280x900x24"],
          pass_fds=(write_end,), stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as display_number:
        display = ":" + display_number.readline().strip()
    if display == ":":
        raise Failure("Xvfb gave no display")

    # The accessibility bus, as a desktop session starts it.
    start(processes, ["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
          env=dict(os.environ, DISPLAY=display))
    subprocess.run(["gdbus", "wait", "--session", "--timeout", "20", "org.a11y.Bus"], check=True)

    service = start(processes, [arguments.service, "--port", "0"], stdout=subprocess.PIPE)
    service_lines = Lines(service)
    service_url = service_lines.next("listening on ", "the development service's address")
    environment = dict(os.environ, XDG_RUNTIME_DIR=runtime, DISPLAY=display, QT_QPA_PLATFORM="xcb",
                       QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    extension = start(processes, [arguments.extension, "--extension-id", "com.hollin.corvanevpn.mac.tunnel",
                                  "--journal", os.path.join(scratch, "journal")],
                      stdout=subprocess.PIPE, env=environment)
    Lines(extension).next("ready", "the tunnel extension")
    program = install_bundle(arguments.build, home, service_url)
    start(processes, [program], env=environment)

    desktop = Atspi.get_desktop(0)
    application = until(
        lambda: next((a for a in walk(desktop, 39) if a.get_role_name() == "application"
                      and a.get_name() == "CorvaneVPN"), None), "the program on the accessibility bus")
    main = frame(application, "CorvaneVPN")

    # Signing in: the address and the code set as text, the button pressed by its action.
    email = until(lambda: find(main, "text", "Email"), "the email field")
    email.set_text_contents(EMAIL)
    press(main, "push button", "Continue")
    code = service_lines.next(f"sign-in code for {EMAIL}: ", "the sign-in code")
    field = until(lambda: find(main, "text", "6-digit code"), "the code field")
    field.set_text_contents(code)

    # The VPN's permission, then connecting.
    def allow_or_connect():
        return find(main, "push button", "Connect") or find(main, "push button", pattern="^Allow")

    button = until(allow_or_connect, "the permission or the connect page")
    if button.get_name() != "Connect":
        act(button, "Press")
    until(lambda: find(main, "push button", pattern="^You will appear in "), "a named place card")
    press(main, "push button", "Connect")
    until(lambda: find(main, "push button", "Disconnect") and
          find(main, "push button", pattern="^Your IP appears in "), "the connection")

    # Settings, through the sidebar's row, then the box.
    press(main, "page tab", "Settings")
    settings = frame(application, "CorvaneVPN Settings")
    general = until(lambda: find(settings, "check box", "General"), "the General tab")
    if not general.get_state_set().contains(Atspi.StateType.CHECKED):
        act(general, "Toggle")
    press(settings, "check box", "Launch CorvaneVPN at login", "Toggle")
    entry = os.path.join(config, "autostart", "corvanevpn.desktop")
    until(lambda: os.path.exists(entry), "the autostart entry")
    checked = subprocess.run(["desktop-file-validate", entry], capture_output=True, text=True)
    if checked.returncode != 0 or re.search("error|warning", checked.stdout + checked.stderr):
        raise Failure("desktop-file-validate refuses the autostart entry: " + checked.stdout + checked.stderr)
    theme = find(settings, "combo box")
    if theme is not None:
        labels = [r for r in theme.get_relation_set() if r.get_relation_type() == Atspi.RelationType.LABELLED_BY]
        if not labels:
            raise Failure(f"the menu '{theme.get_name()}' has no label")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True, help="the folder holding the built program")
    parser.add_argument("--service", required=True)
    parser.add_argument("--extension", required=True)
    arguments = parser.parse_args()
    # The bundle's links point into the build: relative to the bundle they would point nowhere.
    arguments.build = os.path.abspath(arguments.build)
    processes = []
    scratch = tempfile.mkdtemp(prefix="corvane-assistive-")
    try:
        journey(arguments, processes, scratch)
        print("signed in, connected and ticked the login box through the accessibility bus alone")
        return 0
    except Failure as failure:
        print(f"FAILED: {failure}", file=sys.stderr)
        return 1
    finally:
        for process in reversed(processes):
            process.terminate()
        for process in reversed(processes):
            try:
                process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
