#!/usr/bin/python3
# kyreport view, design and new as a person meets them: the report window is
# found through the accessibility tree, its caption and status text read, the
# preview paged and zoomed, templates saved with Ctrl+S, and the window closed
# with its "退出" button, with and without the save question. What the
# program prints (saved, submitted) and writes is checked as a script would.
# "draw" edits a new template on the design page with the real pointer and
# keys and reads back what each Ctrl+S wrote. "fields" drags field names from
# the field list onto the page with the real pointer and sets the dropped text
# box's font size and display format (the formatting toolbar, the property
# window), then answers the save question 退出 asks.
# Run inside gui_session.sh; every wait and every process is bounded.
# usage: kyreport_window_test.py KYREPORT EXAMPLES {view|design|new|draw|fields} [SCREEN_PICTURE]
# With SCREEN_PICTURE (the screen_picture tool) and KY_GUI_PICTURE=FILE.png, a
# failure leaves a picture of the screen in FILE.png.
import base64
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import xml.etree.ElementTree as ElementTree
from decimal import Decimal

import pyatspi

import desktop
from desktop import (CONTROL_L, change_page_setup, item_in_view, KEY_S, KEY_Y, KEY_Z, SHIFT_L, button, click, click_at, ctrl, drag, extents, fail, held, key, named, showing, shown, status,
                     status_is, text_of, type_into, type_text, wait_for)

KYREPORT, EXAMPLES, SCENARIO = sys.argv[1:4]
SCREEN_PICTURE = sys.argv[4] if len(sys.argv) > 4 else None
desktop.screen_picture = SCREEN_PICTURE
TEMPLATE = os.path.join(EXAMPLES, "templates", "blood_routine.rpx")
DATA = os.path.join(EXAMPLES, "data", "blood_routine.json")
# Keysyms.
LEFT, UP, RIGHT, DOWN = 0xFF51, 0xFF52, 0xFF53, 0xFF54
F2, F4, RETURN, ESCAPE, DELETE = 0xFFBF, 0xFFC1, 0xFF0D, 0xFF1B, 0xFFFF


# Qt's popup menus are no child of the application in the tree: they are
# announced by their "showing" event.
popups = []


def popup_shown(event):
    if event.detail1 == 1 and event.source is not None and event.source.getRoleName() == "popup menu":
        popups.append(event.source)


pyatspi.Registry.registerEventListener(popup_shown, "object:state-changed:showing")


def menu_item(name):
    """The item of the popup menu shown last, once a menu is up (its mnemonic's & may or may not be in the tree)."""
    def find():
        for menu in reversed(popups):
            items = [i for i in pyatspi.findAllDescendants(
                menu, lambda a: a is not None and a.getRoleName() == "menu item"
                and a.name.replace("&", "") == name.replace("&", "")) if showing(i)]
            if items:
                return items[0]
        return None
    return wait_for("menu item " + name, find, 15)


def choose(name):
    """Clicks an item of the popup menu shown last and waits until the menu is gone: until then the
    menu holds the keyboard and the pointer, and what comes next would reach it."""
    item = menu_item(name)
    click(item)
    wait_for("the menu to close after " + name, lambda: not showing(item), 15)


class Kyreport(desktop.Program):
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

    def what(self):
        return "kyreport %s" % " ".join(self.args)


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

        # The page box: Return, or leaving the box, shows the page typed; a page
        # the report does not have changes nothing.
        page_box = wait_for("page box 页码", lambda: shown(frame, "text", "页码"), 15)
        for typed, leave, want in (("3", "Return", 3), (str(pages + 1), "Return", 3), ("2", "leaving", 2)):
            type_into(page_box, typed)
            if leave == "Return":
                key(RETURN)
            else:
                click(page_view)  # the focus leaves the box
            if (status(app) or (0, 0))[1] == want:
                time.sleep(1)  # time to go wrong: nothing announces that nothing happened
            status_is(app, "page %d after typing %s and %s" % (want, typed, leave), lambda s: s[1] == want)
        print("the page box showed the pages typed")

        # The zoom list: typed, or chosen from its list.
        zoom_box = wait_for("zoom box 显示比例", lambda: shown(frame, "text", "显示比例"), 15)
        type_into(zoom_box, "200%")
        key(RETURN)
        status_is(app, "zoom 200% typed", lambda s: s[2] == 200 and s[1] == 2)
        zoom_list = zoom_box.parent  # Qt names an editable combo box by its text on Linux
        box = extents(zoom_list)
        click_at((box.x + box.width - 8, box.y + box.height // 2))  # its arrow
        click(wait_for("list item 150% in view", lambda: item_in_view(zoom_list, "150%"), 15))
        status_is(app, "zoom 150% chosen", lambda s: s[2] == 150 and s[1] == 2)
        print("zoomed to 200% typed and 150% chosen in the zoom list")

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


# The design page: 15 twips a pixel from its top-left corner; an arrow key
# moves the selected element by a millimetre.
TWIPS_PER_PIXEL = 15
NUDGE = Decimal("56.7")


def shown_named(root, name):
    found = pyatspi.findAllDescendants(root, lambda a: a is not None and a.name == name and showing(a))
    return found[0] if found else None


class DesignPage:
    def __init__(self, frame):
        self.accessible = wait_for("design page", lambda: shown_named(frame, "设计页面"), 20)

    def at(self, left, top):
        """The screen pixel of a page point in twips."""
        box = extents(self.accessible)
        return (box.x + round(float(left) / TWIPS_PER_PIXEL), box.y + round(float(top) / TWIPS_PER_PIXEL))

    def centre(self, record):
        """The screen pixel in the middle of a saved element."""
        return self.at(Decimal(record["Left"]) + Decimal(record["Width"]) / 2,
                       Decimal(record["Top"]) + Decimal(record["Height"]) / 2)


def save(run, path):
    """Ctrl+S, waiting for its own "saved" line (earlier saves printed the same)."""
    line = "saved " + path
    before = run.lines.count(line)
    ctrl(KEY_S)
    wait_for(lambda: "save #%d (%d saves so far; output %s, errors %s)" % (
        before + 1, run.lines.count(line), run.lines[-3:], run.errors[-5:]),
             lambda: run.lines.count(line) > before, 15)


def saved(path, record):
    """The saved template's element records named `record`, each as {field: text}."""
    root = ElementTree.parse(path).getroot()
    return [{field.tag: field.text or "" for field in element} for element in root.iter(record)]


def only(path, record, what):
    found = saved(path, record)
    if len(found) != 1:
        fail("%s: the saved template holds %d %s records: %s" % (what, len(found), record, found))
    return found[0]


def check_fields(record, want, what):
    """Exact decimal fields: {field: Decimal or text}."""
    for field, value in want.items():
        have = record.get(field)
        if have is None or (Decimal(have) if isinstance(value, Decimal) else have) != value:
            fail("%s: %s is %s, not %s (record %s)" % (what, field, have, value, record))


def draw(frame, page, item, start, end):
    """Draws with the drawing menu's `item`, a drag between two page points in twips."""
    click(button(frame, "绘制"))
    choose(item)
    drag(page.at(*start), page.at(*end))


def check_drawn(record, start, end, what):
    """A drawn rectangle: the pointer lands on whole pixels, so each edge is within a pixel of the drag."""
    want = {"Left": start[0], "Top": start[1], "Width": end[0] - start[0], "Height": end[1] - start[1]}
    for field, value in want.items():
        slack = TWIPS_PER_PIXEL if field in ("Left", "Top") else 2 * TWIPS_PER_PIXEL
        if abs(Decimal(record[field]) - value) > slack:
            fail("%s: %s is %s, the drag made %s (record %s)" % (what, field, record[field], value, record))


def edit_in_place(app, start, typed, finish, seen):
    """Opens the in-place editor with `start` (a key, or a point to double-click), checks it shows `seen`,
    types `typed` over it and ends with the key `finish`."""
    if isinstance(start, tuple):
        pyatspi.Registry.generateMouseEvent(start[0], start[1], "b1d")
    else:
        key(start)
    editor = wait_for("in-place editor 编辑内容", lambda: shown(app, "text", "编辑内容"), 15)
    text = text_of(editor)
    if text != seen:
        fail("the in-place editor opened with %r, not %r" % (text, seen))
    type_text(typed)
    key(finish)
    wait_for("in-place editor to close", lambda: not shown(app, "text", "编辑内容"), 15)


def data_caption(app):
    """The status line's centre caption when it names a data field, else None."""
    for label in named(app, "label"):
        if (label.name or "").startswith("显示数据：") and showing(label):
            return label.name
    return None


def data_caption_is(app, want):
    wait_for(lambda: "status line's data caption %r (now %r)" % (want, data_caption(app)),
             lambda: data_caption(app) == want, 15)


def draw_scenario(folder):
    env = environment(folder, registered=False)
    out = os.path.join(folder, "drawn.rpx")
    run = Kyreport(["new", "--out", out], env)
    try:
        frame = run.window("新报表 (设计报表)-KyReport")
        app = run.application()
        page = DesignPage(frame)

        # A label drawn with the pointer lands where the drag was, as 标签.
        start, end = (3000, 2250), (4800, 2700)
        draw(frame, page, "固定的文本标签(&C)", start, end)
        save(run, out)
        drawn = only(out, "Label", "a drawn label")
        check_drawn(drawn, start, end, "the drawn label")
        check_fields(drawn, {"Caption": "标签"}, "the drawn label")
        left, top = Decimal(drawn["Left"]), Decimal(drawn["Top"])
        if data_caption(app) is not None:
            fail("a label has no data field, yet the status line reads %r" % data_caption(app))
        print("drew a label at %s, %s twips" % (left, top))

        # Arrow keys move the selection by exact millimetres; F2 edits its caption.
        for arrow in (RIGHT, RIGHT, DOWN):
            key(arrow)
        caption = "WBC 10^9/L"
        edit_in_place(app, F2, caption, RETURN, "标签")
        save(run, out)
        moved = {"Left": left + 2 * NUDGE, "Top": top + NUDGE, "Width": Decimal(drawn["Width"]),
                 "Height": Decimal(drawn["Height"]), "Caption": caption}
        check_fields(only(out, "Label", "after the arrows and F2"), moved, "after Right, Right, Down and F2")
        print("moved by the arrow keys to %s, %s; caption edited in place" % (moved["Left"], moved["Top"]))

        # Delete, the key or the popup menu's 删除, removes it from the template;
        # the popup menu's 撤销删除 brings it back.
        for way in ("Delete", "删除"):
            click_at(page.centre(moved))  # selected (撤销删除 leaves nothing selected)
            if way == "Delete":
                key(DELETE)
            else:
                click_at(page.centre(moved), "b3c")
                choose("删除")
            save(run, out)
            if saved(out, "Label"):
                fail("%s left the label in the template: %s" % (way, saved(out, "Label")))
            click_at(page.at(9000, 9000), "b3c")
            choose("撤销删除")
            save(run, out)
            check_fields(only(out, "Label", "after 撤销删除"), moved, "after %s and 撤销删除" % way)
        # Nothing selected and nothing left to bring back: both items are off.
        click_at(page.at(9000, 9000), "b3c")
        for name in ("删除", "撤销删除"):
            if menu_item(name).getState().contains(pyatspi.STATE_ENABLED):
                fail("the popup menu's %s is on with nothing to do" % name)
        item = menu_item("撤销删除")
        key(ESCAPE)
        wait_for("the popup menu to close on Escape", lambda: not showing(item), 15)
        print("Delete and 删除 removed the label, 撤销删除 brought it back")

        # A change, Ctrl+Z and Ctrl+Y.
        click_at(page.centre(moved))
        key(RIGHT)
        save(run, out)
        check_fields(only(out, "Label", "after Right"), {"Left": moved["Left"] + NUDGE}, "after Right")
        ctrl(KEY_Z)
        save(run, out)
        check_fields(only(out, "Label", "after Ctrl+Z"), {"Left": moved["Left"], "Top": moved["Top"]}, "after Ctrl+Z")
        ctrl(KEY_Y)
        save(run, out)
        check_fields(only(out, "Label", "after Ctrl+Y"), {"Left": moved["Left"] + NUDGE, "Top": moved["Top"]},
                     "after Ctrl+Y")
        print("Ctrl+Z undid the move, Ctrl+Y did it again")

        # Ctrl+arrows move a tenth of a millimetre, Shift+arrows resize by 10 twips.
        click_at(page.centre(moved))
        now = {field: Decimal(value) for field, value in only(out, "Label", "before the small steps").items()
               if field in ("Left", "Top", "Width", "Height")}
        small_steps = ((CONTROL_L, RIGHT, "Left", Decimal("5.67")), (CONTROL_L, UP, "Top", Decimal("-5.67")),
                       (SHIFT_L, DOWN, "Height", Decimal(10)), (SHIFT_L, LEFT, "Width", Decimal(-10)))
        for modifier, arrow, field, step in small_steps:
            held(modifier, arrow)
            now[field] += step
            save(run, out)
            check_fields(only(out, "Label", "after a small step"), now, "after %s with keycode %d" % (field, modifier))
        print("Ctrl+arrows and Shift+arrows moved and resized it in small steps")

        # A double click edits in place too; Escape keeps the caption.
        label = only(out, "Label", "before the double click")
        edit_in_place(app, page.centre(label), "discarded", ESCAPE, caption)
        save(run, out)
        check_fields(only(out, "Label", "after Escape"), {"Caption": caption}, "after Escape")

        # A text box shows its data field in the status line.
        start, end = (3000, 4500), (5100, 4875)
        draw(frame, page, "绑定的数据字段(&T)", start, end)
        data_caption_is(app, "显示数据：")  # a new text box's field is empty
        edit_in_place(app, F2, "WBC", RETURN, "")
        data_caption_is(app, "显示数据：WBC")
        click_at(page.at(9000, 9000))  # the page itself: no data caption
        data_caption_is(app, None)
        save(run, out)
        box = only(out, "Textbox", "a drawn text box")
        check_drawn(box, start, end, "the drawn text box")
        check_fields(box, {"DataField": "WBC"}, "the drawn text box")
        print("a drawn text box's field shows in the status line")

        click(button(frame, "退出"))
        code = run.ended()
        if code != 0:
            fail("kyreport new ended with %d: %s" % (code, run.errors[-5:]))
    finally:
        run.stop()


def drag_and_drop(start, end, steps=12):
    """A drag as Qt's drag and drop needs it: the left button pressed at `start`, moved past the drag
    distance where it was pressed (the drag starts there), then in steps to `end`, and released there.
    The pauses let the drag's own event loop take each step; a release that overtook the motion would
    drop where the drag last saw the pointer."""
    mouse = pyatspi.Registry.generateMouseEvent
    mouse(start[0], start[1], "abs")
    time.sleep(0.2)
    mouse(start[0], start[1], "b1p")
    time.sleep(0.2)
    for dx in (5, 10, 15, 20):
        mouse(start[0] + dx, start[1], "abs")
        time.sleep(0.05)
    time.sleep(0.3)
    begin = (start[0] + 20, start[1])
    for step in range(1, steps + 1):
        mouse(begin[0] + (end[0] - begin[0]) * step // steps, begin[1] + (end[1] - begin[1]) * step // steps, "abs")
        time.sleep(0.08)
    time.sleep(0.3)
    mouse(end[0], end[1], "abs")
    time.sleep(0.3)
    mouse(end[0], end[1], "b1r")


def inside(point, accessible):
    box = extents(accessible)
    return box.x <= point[0] < box.x + box.width and box.y <= point[1] < box.y + box.height


def tool_window(app, title):
    """A tool window of the report window (the field list, the property window), once it shows."""
    return wait_for("tool window " + title, lambda: shown_named(app, title), 20)


def uncovered(point, what, *windows):
    """Fails when one of the tool windows lies over `point`: a click or a drop there would reach it."""
    for window in windows:
        if showing(window) and inside(point, window):
            fail("%s (%s) covers %s at %s: a click there would reach it" % (window.name, extents(window), what, point))


def middle(accessible):
    box = extents(accessible)
    return (box.x + box.width // 2, box.y + box.height // 2)


def labelled(root, role, label):
    """The showing control of `role` that the form's label `label` names (Qt names a combo box by
    its text; its label says which it is)."""
    def labels(control):
        return [r.getTarget(i).name for r in control.getRelationSet()
                if r.getRelationType() == pyatspi.RELATION_LABELLED_BY for i in range(r.getNTargets())]

    def find():
        found = [c for c in named(root, role) if showing(c) and label in labels(c)]
        return found[0] if found else None
    return wait_for("%s labelled %s" % (role, label), find, 15)


def choose_in(combo, name):
    """Chooses `name` in a combo box's list with the pointer; waits until the list is gone and the box reads it."""
    click(combo)
    click(wait_for(lambda: "list item %s in view" % name, lambda: item_in_view(combo, name), 15))
    wait_for(lambda: "the combo box to read %s (it reads %s)" % (name, combo.name),
             lambda: combo.name == name and not any(showing(v) for v in named(combo, "list")), 15)


def select_items(view, names):
    """Selects the list's items `names` as a person does: a click, then Control and a click for each other."""
    items = []
    for name in names:
        items.append(wait_for(lambda: "list item %s (items: %s)" % (name, [i.name for i in named(view, "list item")]),
                              lambda: shown(view, "list item", name), 15))
    click(items[0])
    for item in items[1:]:
        # The key and the click reach the X server by separate requests: the pauses keep
        # Control down for the whole click.
        pyatspi.Registry.generateKeyboardEvent(CONTROL_L, None, pyatspi.KEY_PRESS)
        try:
            time.sleep(0.3)
            click(item)
            time.sleep(0.3)
        finally:
            pyatspi.Registry.generateKeyboardEvent(CONTROL_L, None, pyatspi.KEY_RELEASE)
    wait_for(lambda: "%s selected (selected: %s)" % (names, [i.name for i in named(view, "list item")
                                                              if i.getState().contains(pyatspi.STATE_SELECTED)]),
             lambda: all(i.getState().contains(pyatspi.STATE_SELECTED) for i in items), 15)
    return items


def bound(path, record, field):
    """The one saved element record of kind `record` bound to the data field `field`."""
    found = [r for r in saved(path, record) if r.get("DataField") == field]
    if len(found) != 1:
        fail("the saved template holds %d %s records bound to %s: %s" % (len(found), record, field, saved(path, record)))
    return found[0]


def fields_scenario(folder):
    env = environment(folder, registered=False)
    out = os.path.join(folder, "fields.rpx")
    run = Kyreport(["new", "--data", DATA, "--out", out], env)
    try:
        frame = run.window("新报表 (设计报表)-KyReport")
        app = run.application()
        page = DesignPage(frame)

        # The field list, with a caption label for each text field dropped on the page.
        click(button(frame, "字段列表"))
        fields_window = tool_window(app, "数据字段列表")
        captions = wait_for("check box 拖放时增加名称标签",
                            lambda: shown(fields_window, "check box", "拖放时增加名称标签"), 15)
        click(captions)
        wait_for("拖放时增加名称标签 ticked", lambda: captions.getState().contains(pyatspi.STATE_CHECKED), 15)
        names = wait_for("field list 字段", lambda: shown(fields_window, "list", "字段"), 15)

        # Field names dragged from the list with the real pointer: at the drop point an element per
        # name, one under another; a text box bound to a text field with its caption 1400 twips to
        # the left (at the page's left edge when there is no such room), a check box bound to a
        # boolean field, uncaptioned. The last one dropped is selected.
        drops = ((("Name",), (4500, 3000)), (("Sex", "Urgent"), (1200, 7500)))
        origin = extents(page.accessible)
        dropped = {}  # name: (kind, left, top) in twips
        for dragged, at in drops:
            point = page.at(*at)
            uncovered(point, "the drop point", fields_window)
            items = select_items(names, dragged)
            drag_and_drop((extents(items[-1]).x + 10, middle(items[-1])[1]), point)
            data_caption_is(app, "显示数据：" + dragged[-1])
            left, top = (point[0] - origin.x) * TWIPS_PER_PIXEL, (point[1] - origin.y) * TWIPS_PER_PIXEL
            for row, name in enumerate(dragged):
                dropped[name] = ("Check" if name == "Urgent" else "Textbox", left, top + 350 * row)
        name_box = page.at(dropped["Name"][1] + 500, dropped["Name"][2] + 135)
        uncovered(name_box, "the text box Name", fields_window)
        click_at(name_box)  # the report window takes the keys again, the text box Name selected
        data_caption_is(app, "显示数据：Name")
        save(run, out)
        for name, (kind, left, top) in dropped.items():
            size = {"Width": Decimal(1000), "Height": Decimal(270)} if kind == "Textbox" else {}
            check_fields(bound(out, kind, name), dict(Left=Decimal(left), Top=Decimal(top), **size), "the dropped " + name)
        labels = {label["Caption"]: label for label in saved(out, "Label")}
        if sorted(labels) != ["Name", "Sex"] or len(saved(out, "Label")) != 2:
            fail("the captions saved are %s, not one each for Name and Sex" % saved(out, "Label"))
        for name, label in labels.items():
            kind, left, top = dropped[name]
            check_fields(label, {"Left": Decimal(left - 1400 if left > 1400 else 0), "Top": Decimal(top),
                                 "Width": Decimal(1200), "Height": Decimal(270)}, "the caption of " + name)
        print("dropped %s: elements bound to them where they fell, text fields captioned to their left" % sorted(dropped))

        # The formatting toolbar's font size applies to the selected text box only.
        size = wait_for("font size box 字号", lambda: shown(frame, "text", "字号"), 15)
        uncovered(middle(size), "the font size box", fields_window)
        type_into(size, "14")
        key(RETURN)
        save(run, out)
        check_fields(bound(out, "Textbox", "Name"), {"FontSize": Decimal(14)}, "Name after 字号 14")
        for element in [bound(out, "Textbox", "Sex"), bound(out, "Check", "Urgent")] + saved(out, "Label"):
            if Decimal(element["FontSize"]) == 14:
                fail("字号 14 changed an element not selected: %s" % element)
        print("字号 14 set the selected text box's font size, and only its")

        # F4: the property window shows the selected text box, and each change there is the
        # element's at once: a format chosen, saved with Ctrl+S in the report window; then a custom
        # format typed and chosen, saved by answering the question 退出 asks.
        key(F4)
        properties = tool_window(app, "属性窗口")
        field = wait_for("the 数据字段 row", lambda: shown(properties, "filler", "数据字段"), 15)
        if [c.name for c in named(field, "combo box")] != ["Name"]:
            fail("the property window's 数据字段 reads %s, not Name" % [c.name for c in named(field, "combo box")])
        formats = labelled(properties, "combo box", "显示格式")
        custom = labelled(properties, "text", "自定义格式")
        choose_in(formats, "短日期（如 2004-09-03）")
        uncovered(name_box, "the text box Name", fields_window, properties)
        click_at(name_box)  # the report window takes the keys again
        data_caption_is(app, "显示数据：Name")
        save(run, out)
        check_fields(bound(out, "Textbox", "Name"), {"Format": Decimal(3), "CusFormat": "", "FontSize": Decimal(14)},
                     "Name after 显示格式 短日期")
        print("显示格式 短日期 saved as Format 3")

        type_into(custom, "yyyy/mm/dd")
        choose_in(formats, "自定义")
        exit_button = button(frame, "退出")
        uncovered(middle(exit_button), "退出", fields_window, properties)
        click(exit_button)
        answer(app, "保存", ("&Yes", "Yes", "是(&Y)", "是"), "是否保存报告格式更改？")
        run.said("saved " + out)
        code = run.ended()
        if code != 0:
            fail("kyreport new ended with %d: %s" % (code, run.errors[-5:]))
        kind, left, top = dropped["Name"]
        check_fields(bound(out, "Textbox", "Name"), {"Format": Decimal(5), "CusFormat": "yyyy/mm/dd", "FontSize": Decimal(14),
                                                     "Left": Decimal(left), "Top": Decimal(top)},
                     "Name saved on closing")
        print("a custom format typed and 自定义 chosen were saved by the question 退出 asked; exit 0")
    finally:
        run.stop()

with tempfile.TemporaryDirectory() as work:
    {"view": view, "design": design, "new": new, "draw": draw_scenario, "fields": fields_scenario}[SCENARIO](work)
print("1 passed, 0 failed")
