#!/usr/bin/python3
# kyreport view, design and new as a person meets them: the report window is
# found through the accessibility tree, its caption and status text read, the
# preview paged and zoomed, templates saved with Ctrl+S, and the window closed
# with its "退出" button, with and without the save question. What the
# program prints (saved, submitted) and writes is checked as a script would.
# Run inside gui_session.sh; every wait and every process is bounded.
# usage: kyreport_window_test.py KYREPORT EXAMPLES {view|design|new}
import base64
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time

import pyatspi
from gi.repository import GLib

KYREPORT, EXAMPLES, SCENARIO = sys.argv[1:4]
TEMPLATE = os.path.join(EXAMPLES, "templates", "blood_routine.rpx")
DATA = os.path.join(EXAMPLES, "data", "blood_routine.json")
STATUS = re.compile(r"^预览报表,共有【(\d+)】页,当前显示第【(\d+)】页,显示倍数(\d+)%$")
CONTROL_L = 37  # the X server's keycode of the left Control key (evdev)


def fail(message):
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


# Qt's popup menus are no child of the application in the tree: they are
# announced by their "showing" event.
popups = []


def popup_shown(event):
    if event.detail1 == 1 and event.source is not None and event.source.getRoleName() == "popup menu":
        popups.append(event.source)


pyatspi.Registry.registerEventListener(popup_shown, "object:state-changed:showing")


def menu_item(name):
    """The item of the popup menu shown last, once a menu is up."""
    def find():
        for menu in reversed(popups):
            items = [i for i in named(menu, "menu item", name) if showing(i)]
            if items:
                return items[0]
        return None
    return wait_for("menu item " + name, find, 15)


class Kyreport:
    """One kyreport process: its output lines as they come, its window."""

    def __init__(self, args, env):
        self.args = args
        self.lines = []
        self.errors = []
        self.process = subprocess.Popen([KYREPORT] + args, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                        env=env, text=True)
        for stream, into in ((self.process.stdout, self.lines), (self.process.stderr, self.errors)):
            threading.Thread(target=self._collect, args=(stream, into), daemon=True).start()

    @staticmethod
    def _collect(stream, into):
        for line in stream:
            into.append(line.rstrip("\n"))

    def application(self):
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == "kyreport" and app.get_process_id() == self.process.pid:
                return app
        return None

    def window(self, caption):
        def find():
            app = self.application()
            if app is None:
                return None
            frames = named(app, "frame", caption)
            return frames[0] if frames and showing(frames[0]) else None
        return wait_for("window " + caption, find, 60)

    def said(self, line, seconds=15):
        wait_for(lambda: "output line '%s' (have %s, errors %s)" % (line, self.lines, self.errors[-5:]),
                 lambda: line in self.lines, seconds)

    def ended(self, seconds=30):
        try:
            return self.process.wait(timeout=seconds)
        except subprocess.TimeoutExpired:
            fail("kyreport %s did not end within %d s" % (" ".join(self.args), seconds))

    def loaded(self, library):
        with open("/proc/%d/maps" % self.process.pid) as maps:
            return library in maps.read()

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait(timeout=30)


def showing(accessible):
    try:
        return accessible.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:  # gone while we looked
        return False


def named(root, role, name=None):
    return pyatspi.findAllDescendants(
        root, lambda a: a is not None and a.getRoleName() == role and (name is None or a.name == name))


def shown(root, role, name):
    found = [a for a in named(root, role, name) if showing(a)]
    return found[0] if found else None


def button(root, name):
    return wait_for(lambda: "button %s (buttons: %s)" % (name, [(b.name, showing(b)) for b in named(root, "push button")]),
                    lambda: shown(root, "push button", name), 15)


# A person clicks: the pointer in the middle of the control (an action of the
# accessibility tree on a button that opens a dialog would wait for the dialog).
def click(accessible, button="b1c"):
    box = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    pyatspi.Registry.generateMouseEvent(box.x + box.width // 2, box.y + box.height // 2, button)


def key(keysym):
    pyatspi.Registry.generateKeyboardEvent(keysym, None, pyatspi.KEY_SYM)


def ctrl(keysym):
    pyatspi.Registry.generateKeyboardEvent(CONTROL_L, None, pyatspi.KEY_PRESS)
    try:
        key(keysym)
    finally:
        pyatspi.Registry.generateKeyboardEvent(CONTROL_L, None, pyatspi.KEY_RELEASE)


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


def answer(app, title, button_names, question):
    """Answers the message box titled `title` with the first of its buttons named in `button_names`."""
    def find():
        for dialog in named(app, "dialog", title) + named(app, "alert", title):
            if showing(dialog):
                return dialog
        return None
    box = wait_for("question titled " + title, find, 20)
    texts = [a.name for a in named(box, "label")]
    if question not in texts:
        fail("the question reads %s, not %s" % (texts, question))
    buttons = [b for b in named(box, "push button") if b.name in button_names]
    if not buttons:
        fail("no button %s among %s" % (button_names, [b.name for b in named(box, "push button")]))
    click(buttons[0])


def environment(folder, registered):
    env = dict(os.environ)
    # The print dialog's choices and the registry store stay in the test's folder.
    env["HOME"] = folder
    env["XDG_CONFIG_HOME"] = os.path.join(folder, "config")
    env["KY_REGISTRY"] = os.path.join(folder, "registry.reg")
    if registered:  # the report object by its ProgID, as hosts create it
        subprocess.run([KYREPORT, "register"], env=env, check=True, timeout=60, stdout=subprocess.DEVNULL)
    return env


def view(folder):
    env = environment(folder, registered=True)
    submitted = os.path.join(folder, "submitted.rpd")
    run = Kyreport(["view", TEMPLATE, "--data", DATA, "--submit-to", submitted], env)
    try:
        frame = run.window("blood_routine (预览报表)-KyReport")
        app = run.application()
        if not run.loaded("libKy_Report.so"):
            fail("the report object was not created from the registered component library")
        pages, page, zoom = status_is(app, "page 1 at 100%", lambda s: s[1] == 1 and s[2] == 100)
        if pages < 3:
            fail("the example report has %d pages; paging needs three" % pages)
        print("preview: %d pages" % pages)

        click(button(frame, "下一页"))
        status_is(app, "page 2", lambda s: s[1] == 2)
        page_view = shown(frame, "filler", "预览页面")
        click(page_view)  # the keys go to the window
        key(0xFF56)  # Page Down
        status_is(app, "page 3 after Page Down", lambda s: s[1] == 3)
        key(0xFF55)  # Page Up
        status_is(app, "page 2 after Page Up", lambda s: s[1] == 2)
        click(button(frame, "上一页"))
        status_is(app, "page 1", lambda s: s[1] == 1)

        # The preview's popup menu: right button on the page.
        click(page_view, "b3c")
        click(menu_item("放大"))
        status_is(app, "zoom 150%", lambda s: s[2] == 150 and s[1] == 1)
        click(page_view, "b3c")
        click(menu_item("100%比例显示"))
        status_is(app, "zoom 100%", lambda s: s[2] == 100)

        print("paged with the toolbar and the keys, zoomed from the popup menu")
        click(button(frame, "提交报表"))
        run.said("submitted " + submitted)
        with open(submitted, "rb") as f:
            if b"<DataReport>" not in f.read():
                fail("the submitted file is not a report data file")

        click(button(frame, "退出"))  # nothing changed: no question
        code = run.ended()
        if code != 0:
            fail("kyreport view ended with %d: %s" % (code, run.errors[-5:]))
        if any(line.startswith("saved") for line in run.lines):
            fail("closing without a change saved: %s" % run.lines)
    finally:
        run.stop()


def change_page_setup(app, frame):
    """Confirms the page setup dialog, which marks the format changed."""
    click(button(frame, "页面设置"))
    dialog = wait_for("page setup dialog", lambda: shown(app, "dialog", "页面设置"), 20)
    ok = [b for b in named(dialog, "push button") if b.name == "确定"]
    if not ok:
        fail("the page setup dialog has no 确定 button: %s" % [b.name for b in named(dialog, "push button")])
    click(ok[0])
    wait_for("page setup dialog to close", lambda: not shown(app, "dialog", "页面设置"), 15)


def design(folder):
    env = environment(folder, registered=True)
    template = os.path.join(folder, "blood_routine.rpx")
    shutil.copyfile(TEMPLATE, template)

    # Ctrl+S saves at once, atomically: the file replaced, nothing left beside it.
    run = Kyreport(["design", template, "--data", DATA], env)
    try:
        frame = run.window("blood_routine (设计报表)-KyReport")
        app = run.application()
        os.utime(template, (0, 0))
        ctrl(0x73)  # Ctrl+S
        run.said("saved " + template)
        print("Ctrl+S saved the template")
        if os.stat(template).st_mtime == 0:
            fail("Ctrl+S printed saved but did not write the template")
        if b"<Report>" not in open(template, "rb").read():
            fail("the saved template has no report")
        beside = [n for n in os.listdir(folder) if n.startswith("blood_routine") and n != "blood_routine.rpx"]
        if beside:
            fail("the save left files beside the template: %s" % beside)

        # A change, then 退出: Cancel keeps the window, No closes it unsaved.
        change_page_setup(app, frame)
        os.utime(template, (0, 0))
        click(button(frame, "退出"))
        answer(app, "保存", ("Cancel", "&Cancel", "取消"), "是否保存报告格式更改？")
        time.sleep(1)
        if run.process.poll() is not None or not showing(frame):
            fail("Cancel closed the window")
        click(button(frame, "退出"))
        answer(app, "保存", ("&No", "No", "否(&N)", "否"), "是否保存报告格式更改？")
        code = run.ended()
        if code != 0:
            fail("kyreport design ended with %d: %s" % (code, run.errors[-5:]))
        if os.stat(template).st_mtime != 0:
            fail("No saved the template")
        print("closing after a change: Cancel kept the window, No closed it unsaved")
    finally:
        run.stop()

    # A change, then 退出 and Yes: saved, then closed.
    run = Kyreport(["design", template, "--data", DATA, "--report-name", "血常规"], env)
    try:
        frame = run.window("血常规 (设计报表)-KyReport")
        app = run.application()
        change_page_setup(app, frame)
        os.utime(template, (0, 0))
        click(button(frame, "退出"))
        answer(app, "保存", ("&Yes", "Yes", "是(&Y)", "是"), "是否保存报告格式更改？")
        run.said("saved " + template)
        code = run.ended()
        if code != 0:
            fail("kyreport design ended with %d after saving: %s" % (code, run.errors[-5:]))
        if os.stat(template).st_mtime == 0:
            fail("Yes printed saved but did not write the template")
        print("closing after a change: Yes saved, then closed")
    finally:
        run.stop()

    design_report_data_file(folder, env)


def report_data_parts(path):
    """The Format and Data parts of a report data file, decoded."""
    text = open(path, "rb").read().decode("utf-8")
    parts = {}
    for part in ("Format", "Data"):
        match = re.search(r"<%s[^>]*>([^<]*)</%s>" % (part, part), text)
        parts[part] = base64.b64decode(match.group(1)) if match else None
    return parts


def design_report_data_file(folder, env):
    """design --rpd: the file's template in the window; saving rewrites the file, its data kept."""
    made = subprocess.run([KYREPORT, "render", TEMPLATE, "--data", DATA, "--out", os.path.join(folder, "report.rpd")],
                          env=env, timeout=120, capture_output=True, text=True)
    if made.returncode != 0:
        fail("render to .rpd: %s" % made.stderr)
    rpd = made.stdout.strip()  # the report object names it with the (empty) key: report_.rpd
    before = report_data_parts(rpd)
    if not before["Format"] or not before["Data"]:
        fail("the rendered report data file lacks a part")
    run = Kyreport(["design", "--rpd", rpd], env)
    try:
        frame = run.window(os.path.splitext(os.path.basename(rpd))[0] + " (设计报表)-KyReport")
        ctrl(0x73)  # Ctrl+S
        run.said("saved " + rpd)
        after = report_data_parts(rpd)
        if after["Data"] != before["Data"]:
            fail("saving the design changed the report data file's data")
        if not after["Format"] or b"<Report>" not in after["Format"]:
            fail("the saved report data file has no template")
        print("design --rpd saved the template into the report data file, its data kept")
        click(button(frame, "退出"))
        code = run.ended()
        if code != 0:
            fail("kyreport design --rpd ended with %d: %s" % (code, run.errors[-5:]))
    finally:
        run.stop()


def new(folder):
    env = environment(folder, registered=False)  # the report object kyreport was built with
    out = os.path.join(folder, "new.rpx")
    run = Kyreport(["new", "--out", out], env)
    try:
        frame = run.window("新报表 (设计报表)-KyReport")
        if run.loaded("libKy_Report.so"):
            fail("nothing is registered, yet the component library was loaded")
        ctrl(0x73)  # Ctrl+S
        run.said("saved " + out)
        if b"<Report>" not in open(out, "rb").read():
            fail("the new template has no report")
        click(button(frame, "退出"))
        code = run.ended()
        if code != 0:
            fail("kyreport new ended with %d: %s" % (code, run.errors[-5:]))
    finally:
        run.stop()

    # A template that cannot be written: the host refuses the save, the window
    # says so, and the program tells why.
    out = os.path.join(folder, "missing", "new.rpx")
    run = Kyreport(["new", "--out", out], env)
    try:
        frame = run.window("新报表 (设计报表)-KyReport")
        app = run.application()
        ctrl(0x73)
        wait_for("status text 保存失败", lambda: shown(app, "label", "保存失败"), 15)
        wait_for("the reason on standard error", lambda: any("cannot write" in e for e in run.errors), 10)
        if any(line.startswith("saved") for line in run.lines):
            fail("a failed save printed saved: %s" % run.lines)
        click(button(frame, "退出"))
        code = run.ended()
        if code != 0:
            fail("kyreport new ended with %d: %s" % (code, run.errors[-5:]))
    finally:
        run.stop()


with tempfile.TemporaryDirectory() as work:
    {"view": view, "design": design, "new": new}[SCENARIO](work)
print("1 passed, 0 failed")
