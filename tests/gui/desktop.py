#!/usr/bin/python3
# What the desktop tests share: finding controls in the accessibility tree,
# real pointer and key events, bounded waits, and the preview's status text.
# A failing test leaves a picture of the screen when `screen_picture` names
# the tool that takes it.
import os
import re
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

STATUS = re.compile(r"^预览报表,共有【(\d+)】页,当前显示第【(\d+)】页,显示倍数(\d+)%$")
CONTROL_L, SHIFT_L, ALT_L = 37, 50, 64  # the X server's keycodes of the left Control, Shift and Alt keys (evdev)
KEY_A, KEY_S, KEY_Y, KEY_Z = 0x61, 0x73, 0x79, 0x7A

# The program that saves a picture of the screen (KY_GUI_PICTURE names the file).
screen_picture = None


def fail(message):
    picture = os.environ.get("KY_GUI_PICTURE")
    if screen_picture and picture:
        try:
            subprocess.run([screen_picture, picture], timeout=20, check=True)
            message += "\n(the screen at the failure: %s)" % picture
        except (OSError, subprocess.SubprocessError) as error:
            message += "\n(no picture of the screen: %s)" % error
    sys.exit("FAIL: " + message)


def wait_for(what, find, seconds=30):
    """find()'s first true answer; `what` (a text, or a function giving one) names it on failure."""
    deadline = time.time() + seconds
    while time.time() < deadline:
        # Events the listeners below wait for arrive through GLib's loop.
        while GLib.MainContext.default().iteration(False):
            pass
        found = find()
        if found:
            return found
        time.sleep(0.2)
    fail("no %s within %d s" % (what() if callable(what) else what, seconds))


def showing(accessible):
    try:
        return accessible.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:  # gone while we looked
        return False


def named(root, role, name=None):
    try:
        return pyatspi.findAllDescendants(
            root, lambda a: a is not None and a.getRoleName() == role and (name is None or a.name == name))
    except Exception:  # the window went while we looked
        return []


def shown(root, role, name):
    found = [a for a in named(root, role, name) if showing(a)]
    return found[0] if found else None


def button(root, name):
    return wait_for(lambda: "button %s (buttons: %s)" % (name, [(b.name, showing(b)) for b in named(root, "push button")]),
                    lambda: shown(root, "push button", name), 15)


def extents(accessible):
    return accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)


def click(accessible, button="b1c"):
    box = extents(accessible)
    click_at((box.x + box.width // 2, box.y + box.height // 2), button)


def click_at(point, button="b1c"):
    pyatspi.Registry.generateMouseEvent(point[0], point[1], button)


def key(keysym):
    pyatspi.Registry.generateKeyboardEvent(keysym, None, pyatspi.KEY_SYM)


def ctrl(keysym):
    held(CONTROL_L, keysym)


def held(modifier, keysym):
    """`keysym` pressed while the key with keycode `modifier` is down."""
    pyatspi.Registry.generateKeyboardEvent(modifier, None, pyatspi.KEY_PRESS)
    try:
        key(keysym)
    finally:
        pyatspi.Registry.generateKeyboardEvent(modifier, None, pyatspi.KEY_RELEASE)


def type_text(text):
    pyatspi.Registry.generateKeyboardEvent(0, text, pyatspi.KEY_STRING)


def text_of(accessible):
    return accessible.queryText().getText(0, -1)


def type_into(field, text):
    """Replaces a text field's text by typing, and waits until it reads `text`: the accessibility
    bridge holds key events until the registry answers, so a click sent right after the keys could
    overtake them."""
    click(field)
    # Keys sent before the click gave the field the focus would reach the control that had it.
    wait_for(lambda: "%s to take the focus after a click" % field.name,
             lambda: field.getState().contains(pyatspi.STATE_FOCUSED), 15)
    ctrl(KEY_A)
    type_text(text)
    wait_for(lambda: "%r typed into %s (it reads %r)" % (text, field.name, text_of(field)),
             lambda: text_of(field) == text, 15)


def drag(start, end, steps=8):
    """The left button pressed at `start`, moved in steps, released at `end` (screen pixels)."""
    mouse = pyatspi.Registry.generateMouseEvent
    mouse(start[0], start[1], "abs")
    time.sleep(0.1)
    mouse(start[0], start[1], "b1p")
    time.sleep(0.1)
    for step in range(1, steps + 1):
        mouse(start[0] + (end[0] - start[0]) * step // steps, start[1] + (end[1] - start[1]) * step // steps, "abs")
        time.sleep(0.05)
    mouse(end[0], end[1], "b1r")


def status(app):
    """The preview status text as (pages, page, zoom)."""
    for label in named(app, "label"):
        match = STATUS.match(label.name or "")
        if match and showing(label):
            return tuple(int(n) for n in match.groups())
    return None


def status_is(app, what, want):
    def find():
        now = status(app)
        return now if now and want(now) else None
    return wait_for("status text with %s (last %s)" % (what, status(app)), find, 20)


class Program:
    """A process the test started; `what()` names it in failures."""

    def what(self):
        return "the program"

    def ended(self, seconds=30):
        try:
            return self.process.wait(timeout=seconds)
        except subprocess.TimeoutExpired:
            fail("%s did not end within %d s" % (self.what(), seconds))

    def loaded(self, library):
        with open("/proc/%d/maps" % self.process.pid) as maps:
            return library in maps.read()

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait(timeout=30)


def item_in_view(combo, name):
    """The combo box's list item `name` when its list is open and the item within the list's view
    (the tree calls every item of an open list showing, scrolled out or not)."""
    for view in named(combo, "list"):
        if not showing(view):
            continue
        area = extents(view)
        for item in named(view, "list item", name):
            box = extents(item)
            x, y = box.x + box.width // 2, box.y + box.height // 2
            if area.x <= x < area.x + area.width and area.y <= y < area.y + area.height:
                return item
    return None


def change_page_setup(app, frame, landscape=False):
    """Confirms the page setup dialog, which marks the format changed; `landscape` turns the page
    to 横向 first, a change the saved format shows."""
    click(button(frame, "页面设置"))
    dialog = wait_for("page setup dialog", lambda: shown(app, "dialog", "页面设置"), 20)
    if landscape:
        across = named(dialog, "radio button", "横向")
        if not across:
            fail("the page setup dialog has no 横向 choice")
        click(across[0])
        wait_for("横向 checked", lambda: across[0].getState().contains(pyatspi.STATE_CHECKED), 10)
    ok = [b for b in named(dialog, "push button") if b.name == "确定"]
    if not ok:
        fail("the page setup dialog has no 确定 button: %s" % [b.name for b in named(dialog, "push button")])
    click(ok[0])
    wait_for("page setup dialog to close", lambda: not shown(app, "dialog", "页面设置"), 15)
