#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""An AT-SPI client that reads the applet as a screen reader does.

Run by accessibility.sh inside a private D-Bus session, with the applet's
window id as its argument. Every call to the applet is bounded by AT-SPI's
own time limit (CALL_SECONDS), so an object that does not answer fails the
call instead of hanging the reader. Prints one line per failed check and
exits 1 when there was one.
"""
import re
import subprocess
import sys
import time
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

# The action getters are named as in older AT-SPI; they still answer.
warnings.simplefilter("ignore", DeprecationWarning)

CALL_SECONDS = 5
WAIT_SECONDS = 10
SURFACE = "星形の図"
READOUT = re.compile(r"^(∠[ＡＢＣＤＥ]|合計) \d+ 度$")
ROWS = ["∠Ａ", "∠Ｂ", "∠Ｃ", "∠Ｄ", "∠Ｅ", "合計"]
LETTERS = ["Ａ", "Ｂ", "Ｃ", "D", "Ｅ"]
SURFACE_LEFT, SURFACE_TOP = 8, 48  # the surface's place in the window

failures = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message, flush=True)


def call(what, function, *args):
    """One call to the applet; a failure or a time-out is a failed check."""
    try:
        return function(*args)
    except GLib.Error as e:
        fail("%s: %s" % (what, e.message))
    except Exception as e:  # noqa: BLE001 - any fault of the answer counts
        fail("%s: %r" % (what, e))
    return None


def fresh(obj):
    """Drops what the client library cached of obj, so that the next
    question goes to the applet."""
    Atspi.Accessible.clear_cache(obj)
    return obj


def pump(until, seconds=WAIT_SECONDS):
    """Delivers events until until() holds or the seconds have passed."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while True:
        while context.pending():
            context.iteration(False)
        if until():
            return True
        if time.monotonic() > end:
            return False
        time.sleep(0.02)


class Events:
    """The events of the applet's objects, in order of arrival."""

    TYPES = [
        "object:property-change:accessible-description",
        "object:property-change:accessible-name",
        "object:state-changed:checked",
        "object:state-changed:focused",
    ]

    def __init__(self):
        self.seen = []
        self.listener = Atspi.EventListener.new(self._on_event)
        for t in self.TYPES:
            self.listener.register(t)

    def _on_event(self, event):
        self.seen.append((event.type, event.source.path, event.detail1))

    def clear(self):
        pump(lambda: False, 0)
        self.seen = []

    def count(self, kind, obj):
        return sum(1 for t, path, _ in self.seen if t.startswith(kind) and path == obj.path)


def find_application():
    desktop = Atspi.get_desktop(0)

    def search():
        for i in range(desktop.get_child_count()):
            a = desktop.get_child_at_index(i)
            if a is not None and a.get_name() == "star-angles":
                return a
        return None

    found = [None]
    pump(lambda: found.__setitem__(0, search()) or found[0] is not None, 30)
    return found[0]


def role_name(obj):
    return Atspi.role_get_name(obj.get_role())


def states(obj):
    return fresh(obj).get_state_set()


def read_object(obj, where):
    """Everything that obj answers through the interfaces it names."""
    call(where + " name", obj.get_name)
    call(where + " description", obj.get_description)
    call(where + " role", obj.get_role)
    call(where + " role name", obj.get_role_name)
    call(where + " localized role name", obj.get_localized_role_name)
    call(where + " states", lambda: obj.get_state_set().get_states())
    call(where + " attributes", obj.get_attributes)
    call(where + " application", obj.get_application)
    for relation in call(where + " relations", obj.get_relation_set) or []:
        for t in range(relation.get_n_targets()):
            target = relation.get_target(t)
            call(where + " relation target", target.get_name)
    interfaces = call(where + " interfaces", obj.get_interfaces) or []
    if "Component" in interfaces:
        for coords in (Atspi.CoordType.SCREEN, Atspi.CoordType.WINDOW):
            e = call(where + " extents", obj.get_extents, coords)
            if e is not None:
                call(where + " accessible at its centre", obj.get_accessible_at_point,
                     e.x + e.width // 2, e.y + e.height // 2, coords)
                call(where + " contains its centre", obj.contains,
                     e.x + e.width // 2, e.y + e.height // 2, coords)
        call(where + " layer", obj.get_layer)
        call(where + " z order", obj.get_mdi_z_order)
        call(where + " alpha", obj.get_alpha)
    if "Action" in interfaces:
        for a in range(call(where + " actions", obj.get_n_actions) or 0):
            call(where + " action name", obj.get_action_name, a)
            call(where + " action description", obj.get_action_description, a)
            call(where + " action keys", obj.get_key_binding, a)
    if "Value" in interfaces:
        call(where + " value", obj.get_current_value)
        call(where + " minimum", obj.get_minimum_value)
        call(where + " maximum", obj.get_maximum_value)
        call(where + " step", obj.get_minimum_increment)
    if "Text" in interfaces:
        n = call(where + " characters", obj.get_character_count)
        if n is not None:
            call(where + " text", obj.get_text, 0, n)
            call(where + " caret", obj.get_caret_offset)
    return interfaces


def walk(app):
    """Every object of the application, each read in full, with its place
    among its parent's children checked both ways. Returns them by name."""
    by_name = {}
    stack = [(app, "application")]
    visited = 0
    while stack:
        obj, where = stack.pop()
        visited += 1
        if visited > 1000:
            fail("more than 1000 accessible objects: the tree does not end")
            break
        read_object(obj, where)
        name = call(where + " name", obj.get_name) or ""
        by_name.setdefault(name, []).append(obj)
        n = call(where + " child count", obj.get_child_count) or 0
        for i in range(n):
            child = call("%s child %d" % (where, i), obj.get_child_at_index, i)
            if child is None:
                fail("%s: child %d of %d is missing" % (where, i, n))
                continue
            place = "%s / %s" % (where, call("child name", child.get_name))
            parent = call(place + " parent", child.get_parent)
            if parent is None or parent.path != obj.path:
                fail(place + ": its parent is not the object that lists it")
            index = call(place + " index in parent", child.get_index_in_parent)
            if index != i:
                fail("%s: index in parent %r, listed as child %d" % (place, index, i))
            stack.append((child, place))
    return by_name


def one(by_name, name, role):
    found = [o for o in by_name.get(name, []) if role_name(o) in role]
    if len(found) != 1:
        fail("%d objects named %s with a role among %s" % (len(found), name, role))
        return None
    return found[0]


def readouts(by_name):
    """The six readout sentences as the readout labels are named now."""
    labels = {}
    for name, objs in by_name.items():
        for o in objs:
            for row in ROWS:
                if name.startswith(row + " ") and role_name(o) == "label":
                    labels[row] = o
    return ["" if r not in labels else fresh(labels[r]).get_name() for r in ROWS], labels


def xdotool(*args):
    subprocess.run(["xdotool"] + list(args), check=True, timeout=30)


def check_surface(surface, labels, tips, keyed=None):
    """The surface's description: the readout sentences as their labels
    say them, then the five tip positions, then the keys' tip."""
    sentences = [fresh(labels[r]).get_name() if r in labels else "?" for r in ROWS]
    for s in sentences:
        if not READOUT.match(s):
            fail("readout label named %r" % s)
    expected = "、".join(sentences) + "。頂点 " + "、".join(
        "%s (%d, %d)" % (LETTERS[i], x, y) for i, (x, y) in enumerate(tips))
    if keyed is not None:
        expected += "。矢印キーで動かす頂点 " + LETTERS[keyed]
    description = fresh(surface).get_description()
    if description != expected:
        fail("the surface's description is %r, not %r" % (description, expected))


def main():
    window = sys.argv[1]
    Atspi.set_timeout(CALL_SECONDS * 1000, 30000)
    events = Events()
    app = find_application()
    if app is None:
        fail("the applet never appeared on the accessibility bus")
        return 1

    # 1. Every object, every answer, within the time limit.
    by_name = walk(app)
    surface = one(by_name, SURFACE, ["canvas", "filler", "panel", "drawing area", "image"])
    if surface is None:
        return 1
    if role_name(surface) != "canvas":
        fail("the surface is a %s, not a canvas" % role_name(surface))
    s = states(surface)
    for state in (Atspi.StateType.FOCUSABLE, Atspi.StateType.ENABLED,
                  Atspi.StateType.VISIBLE, Atspi.StateType.SHOWING):
        if not s.contains(state):
            fail("the surface lacks state %s" % state.value_nick)
    sentences, labels = readouts(by_name)
    if sentences != ["∠Ａ 61 度", "∠Ｂ 24 度", "∠Ｃ 28 度", "∠Ｄ 34 度", "∠Ｅ 32 度", "合計 180 度"]:
        fail("first readouts %r" % sentences)
    tips = [(400, 100), (150, 500), (600, 200), (100, 250), (650, 550)]
    check_surface(surface, labels, tips)

    # 2. The focus moves onto the surface: the stop of Tab before the last,
    # "？" (named 使い方), so two Shift+Tabs back from the first control.
    help_button = one(by_name, "使い方", ["push button"])
    xdotool("windowfocus", "--sync", window)
    events.clear()
    xdotool("key", "--window", window, "shift+Tab")
    if not pump(lambda: states(help_button).contains(Atspi.StateType.FOCUSED)):
        fail("Shift+Tab from the first control did not reach 使い方")
    xdotool("key", "--window", window, "shift+Tab")
    if not pump(lambda: states(surface).contains(Atspi.StateType.FOCUSED)):
        fail("the surface never took the focus")
    read_object(surface, "the focused surface")

    # 3. Keys on the focused surface: C, then three steps right. Each is
    # told with one change of the description, and the description says
    # the new values.
    events.clear()
    for n, key in enumerate(["c", "Right", "Right", "Right"]):
        xdotool("key", "--window", window, key)
        if not pump(lambda: events.count("object:property-change:accessible-description",
                                         surface) >= n + 1):
            fail("no description change of the surface after key %s" % key)
        if n > 0:
            tips[2] = (600 + n, 200)
        check_surface(surface, labels, tips, keyed=2)
    if events.count("object:property-change:accessible-description", surface) != 4:
        fail("%d description changes for 4 keys" %
             events.count("object:property-change:accessible-description", surface))

    # 4. A pointer drag of C by (40, 20) in 20 moves. While it drags, the
    # screen reader is left in peace; when it lets go, it is told once.
    letter = one({k: v for k, v in by_name.items()}, "Ｃ", ["label"])
    start = letter.get_extents(Atspi.CoordType.WINDOW) if letter else None
    events.clear()
    x, y = SURFACE_LEFT + 603, SURFACE_TOP + 200
    moves = []
    for step in range(1, 21):
        moves += ["mousemove", "--window", window, str(x + 2 * step), str(y + step)]
    xdotool("mousemove", "--window", window, str(x), str(y), "mousedown", "1", *moves)
    if letter is not None and not pump(
            lambda: letter.get_extents(Atspi.CoordType.WINDOW).x == start.x + 40
            and letter.get_extents(Atspi.CoordType.WINDOW).y == start.y + 20):
        fail("the letter Ｃ never followed the drag")
    pump(lambda: False, 0)
    during = {kind: sum(events.count(kind, o) for o in [surface] + list(labels.values()))
              for kind in ("object:property-change:accessible-description",
                           "object:property-change:accessible-name")}
    if any(during.values()):
        fail("events while the pointer drags: %r" % during)
    xdotool("mouseup", "1")
    if not pump(lambda: events.count("object:property-change:accessible-description",
                                     surface) >= 1):
        fail("no description change of the surface when the drag ended")
    tips[2] = (643, 220)
    check_surface(surface, labels, tips, keyed=2)
    if events.count("object:property-change:accessible-description", surface) != 1:
        fail("%d description changes for one drag" %
             events.count("object:property-change:accessible-description", surface))

    # 5. The mode buttons say whether their mode is on, and tell when it
    # changes.
    buttons = {n: one(by_name, n, ["push button", "toggle button"]) for n in ("直線", "メモ", "方眼")}
    if None in buttons.values():
        return 1
    for b in buttons.values():
        if states(b).contains(Atspi.StateType.CHECKED):
            fail("%s is checked before its mode is on" % b.get_name())
    steps = [
        ("直線", {"直線": True, "メモ": False, "方眼": False}),
        ("メモ", {"直線": False, "メモ": True, "方眼": False}),
        ("方眼", {"直線": False, "メモ": True, "方眼": True}),
        ("方眼", {"直線": False, "メモ": True, "方眼": False}),
        ("メモ", {"直線": False, "メモ": False, "方眼": False}),
    ]
    on = {n: False for n in buttons}
    for clicked, expected in steps:
        e = buttons[clicked].get_extents(Atspi.CoordType.WINDOW)
        events.clear()
        xdotool("mousemove", "--window", window, str(e.x + e.width // 2), str(e.y + e.height // 2),
                "click", "1")
        flips = [n for n in buttons if expected[n] != on[n]]
        if not pump(lambda: all(events.count("object:state-changed:checked", buttons[n]) >= 1
                                for n in flips)):
            fail("after %s, no change of the checked state of %s" % (clicked, flips))
        for n, b in buttons.items():
            if states(b).contains(Atspi.StateType.CHECKED) != expected[n]:
                fail("after %s, %s %s checked" % (clicked, n, "is not" if expected[n] else "is"))
        on = expected

    # 6. Everything again, after all that.
    walk(app)
    return 1 if failures else 0


if __name__ == "__main__":
    status = main()
    print("%s: %d failed checks" % ("FAILED" if status else "passed", len(failures)), flush=True)
    sys.exit(status)
