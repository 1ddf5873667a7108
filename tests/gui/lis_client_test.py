#!/usr/bin/python3
# The laboratory flow end to end: kylis-service on the loopback with a
# database of the test's own, seeded from examples/, and kylisclient started
# with the launch links the service prints, its windows driven through the
# accessibility tree as a person would. What reached the service is read from
# its database (read-only) and what the client said from its standard error.
#   print   a "Print" link opens the preview; 退出, or the window manager's
#           close request, ends the client with 0; no submit button for a
#           data kind other than "test"
#   refused links the service refuses (an unknown session, a record without
#           data, a missing template): the service's reason in a message box,
#           exit status 1
#   design  "DesignRPD" links, with a stored template and without one: Ctrl+S
#           stores the template through SaveRPX, a second Ctrl+S after a
#           change updates the same template ID (no new row)
#   submit  a "Print" link of "test" data offers 提交报表; it stores the
#           submitted report and the client says so
#   serverprint  the service's printers are offered as "服务器上的_NAME" in
#           the print dialog; printing on one sends ServerPrintRPD and the job
#           reaches a queue of a CUPS scheduler of the test's own, its
#           document holding the report's text (77 without CUPS or root)
# Run inside gui_session.sh; every wait and every process is bounded.
# usage: lis_client_test.py KYLISCLIENT KYLIS_SERVICE KYREPORT EXAMPLES SCENARIO [SCREEN_PICTURE]
import os
import re
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time

import pyatspi

import desktop
from desktop import ALT_L, change_page_setup, item_in_view, CONTROL_L, KEY_S, STATUS, button, click, fail, named, showing, shown, wait_for

CLIENT, SERVICE, KYREPORT, EXAMPLES, SCENARIO = sys.argv[1:6]
SCREEN_PICTURE = sys.argv[6] if len(sys.argv) > 6 else None
desktop.screen_picture = SCREEN_PICTURE
# The fee list: its template holds no escaped characters, which the report
# object's SetXmlFormat would turn back into markup.
TEMPLATE = os.path.join(EXAMPLES, "templates", "lab_fees.rpx")
DATA = os.path.join(EXAMPLES, "data", "lab_fees.json")
F4 = 0xFFC1
SKIPPED = 77


def ctrl_s():
    pyatspi.Registry.generateKeyboardEvent(CONTROL_L, None, pyatspi.KEY_PRESS)
    try:
        pyatspi.Registry.generateKeyboardEvent(KEY_S, None, pyatspi.KEY_SYM)
    finally:
        pyatspi.Registry.generateKeyboardEvent(CONTROL_L, None, pyatspi.KEY_RELEASE)


def collect(stream, into):
    for line in stream:
        into.append(line.rstrip("\n"))


class Service:
    """kylis-service with a database of its own; serve runs until stop()."""

    def __init__(self, folder, env):
        self.env = env
        self.db = os.path.join(folder, "db.sqlite")
        self.process = None
        self.url = None
        self.port = None
        self.errors = []

    def command(self, *args):
        done = subprocess.run([SERVICE] + list(args) + ["--db", self.db], env=self.env, capture_output=True,
                              text=True, timeout=60)
        if done.returncode != 0:
            fail("kylis-service %s: %d %s" % (" ".join(args), done.returncode, done.stderr))
        return done.stdout.strip()

    def serve(self):
        self.process = subprocess.Popen([SERVICE, "serve", "--listen", "127.0.0.1:0", "--db", self.db],
                                        env=self.env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        lines = []
        threading.Thread(target=collect, args=(self.process.stdout, lines), daemon=True).start()
        threading.Thread(target=collect, args=(self.process.stderr, self.errors), daemon=True).start()

        def listening():
            for line in lines:
                if line.startswith("listening on "):
                    return line[len("listening on "):]
            if self.process.poll() is not None:
                fail("kylis-service serve ended with %d: %s" % (self.process.returncode, self.errors[-5:]))
            return None
        self.url = wait_for("'listening on' from kylis-service", listening, 60)
        self.port = int(re.match(r"^http://127\.0\.0\.1:(\d+)/", self.url).group(1))

    def link(self, command, kind, record, template=None, *options):
        args = ["link", command, kind, record] + ([template] if template else [])
        return self.command(*(args + ["--listen", "127.0.0.1:%d" % self.port] + list(options)))

    def rows(self, sql, *values):
        """A read-only look into the service's database, as a report reader would take it."""
        with sqlite3.connect("file:%s?mode=ro" % self.db, uri=True, timeout=10) as db:
            return db.execute(sql, values).fetchall()

    def stop(self):
        if self.process and self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                return self.process.wait(timeout=30)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait(timeout=30)
                fail("kylis-service did not end within 30 s of SIGTERM")
        return self.process.returncode if self.process else None


class Client(desktop.Program):
    """One kylisclient process started with a link: its standard error as it comes, its windows."""

    def __init__(self, link, env):
        self.lines = []
        self.process = subprocess.Popen([CLIENT, "--", link], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                        env=env, text=True)
        threading.Thread(target=collect, args=(self.process.stderr, self.lines), daemon=True).start()

    def application(self):
        for app in pyatspi.Registry.getDesktop(0):
            try:
                if app is not None and app.get_process_id() == self.process.pid:
                    return app
            except Exception:
                continue
        return None

    def window(self, mode):
        """The report window in `mode` (预览报表 or 设计报表), once showing."""
        def find():
            app = self.application()
            if app is None:
                return None
            for frame in named(app, "frame"):
                if "(%s)-" % mode in (frame.name or "") and showing(frame):
                    return frame
            return None
        return wait_for(lambda: "report window in %s (client said %s)" % (mode, self.lines[-5:]), find, 90)

    def said(self, line, seconds=30):
        wait_for(lambda: "line '%s' from the client (it said %s)" % (line, self.lines[-8:]),
                 lambda: line in self.lines, seconds)

    def what(self):
        return "kylisclient (it said %s)" % self.lines[-5:]


def status(app):
    """The preview status text as (pages, page, zoom)."""
    for label in named(app, "label"):
        match = STATUS.match(label.name or "")
        if match and showing(label):
            return tuple(int(n) for n in match.groups())
    return None


def answer_box(app, text, button_names=("OK", "&OK", "确定")):
    """Answers the client's message box that says `text`."""
    def find():
        for role in ("dialog", "alert"):
            for box in named(app, role, "Ky_LIS_Client"):
                if showing(box) and text in [a.name for a in named(box, "label")]:
                    return box
        return None
    box = wait_for("message box saying " + text, find, 30)
    buttons = [b for b in named(box, "push button") if b.name in button_names]
    if not buttons:
        fail("no button %s among %s" % (button_names, [b.name for b in named(box, "push button")]))
    click(buttons[0])


def environment(folder):
    env = dict(os.environ)
    # The registry store, the print dialog's choices and the data folders stay in the test's folder.
    env["HOME"] = folder
    env["XDG_CONFIG_HOME"] = os.path.join(folder, "config")
    env["XDG_DATA_HOME"] = os.path.join(folder, "data")
    env["XDG_CACHE_HOME"] = os.path.join(folder, "cache")
    env["KY_REGISTRY"] = os.path.join(folder, "registry.reg")
    # The report object by its ProgID, as the client creates it.
    subprocess.run([KYREPORT, "register"], env=env, check=True, timeout=60, stdout=subprocess.DEVNULL)
    return env


def seeded(folder, env):
    service = Service(folder, env)
    service.command("import-data", "bdsy", "REC-1", DATA)
    service.command("import-data", "test", "REC-2", DATA)
    # A mark the designer's save does not keep, so a stored save is told from the import.
    marked = os.path.join(folder, "lab_fees.rpx")
    with open(TEMPLATE, encoding="utf-8") as source, open(marked, "w", encoding="utf-8") as target:
        target.write(source.read().rstrip() + "\n<!-- as imported -->\n")
    if service.command("import-template", marked, "--id", "T1", "--name", "收费单") != "T1":
        fail("import-template did not keep the ID T1")
    service.serve()
    return service


def statuses(client):
    return [line[len("status: "):] for line in client.lines if line.startswith("status: ")]


def print_link(env, service):
    client = Client(service.link("Print", "bdsy", "REC-1", "T1"), env)
    try:
        frame = client.window("预览报表")
        app = client.application()
        print("preview window: %s" % frame.name)
        if not client.loaded("libKy_Report.so"):
            fail("the report object was not created from the registered component library")
        pages, page, zoom = wait_for(lambda: "preview status text (labels %s)" % [l.name for l in named(app, "label")],
                                     lambda: status(app), 30)
        if pages < 1 or page != 1:
            fail("the preview shows page %d of %d" % (page, pages))
        said = statuses(client)
        for want in ("请稍后，正在解析参数......", "报表格式和数据准备完毕，正在生成预览......"):
            if want not in said:
                fail("the client did not say %r: %s" % (want, said))
        if said[0] != "请稍后，正在解析参数......":
            fail("the first status is %r" % said[0])
        # The submit button is only there for a record's test data.
        if named(frame, "push button", "提交报表"):
            fail("a Print link of bdsy data offers 提交报表")
        button(frame, "打印报表")
        click(button(frame, "退出"))
        code = client.ended()
        if code != 0:
            fail("the client ended with %d after 退出: %s" % (code, client.lines[-5:]))
        if any(line.startswith("message: ") for line in client.lines):
            fail("the client showed a message: %s" % client.lines)
        print("preview of %d pages; 退出 ended the client with 0; %d status lines" % (pages, len(said)))
    finally:
        client.stop()

    # The window manager's close request (openbox closes the active window on Alt+F4) ends it too.
    client = Client(service.link("Print", "bdsy", "REC-1", "T1"), env)
    try:
        frame = client.window("预览报表")
        app = client.application()
        wait_for("preview status text", lambda: status(app), 30)
        click(wait_for("the preview page", lambda: shown(frame, "filler", "预览页面"), 15))
        wait_for("the report window active", lambda: frame.getState().contains(pyatspi.STATE_ACTIVE), 15)
        pyatspi.Registry.generateKeyboardEvent(ALT_L, None, pyatspi.KEY_PRESS)
        try:
            pyatspi.Registry.generateKeyboardEvent(F4, None, pyatspi.KEY_SYM)
        finally:
            pyatspi.Registry.generateKeyboardEvent(ALT_L, None, pyatspi.KEY_RELEASE)
        code = client.ended()
        if code != 0:
            fail("the client ended with %d after the close request: %s" % (code, client.lines[-5:]))
        print("the window manager's close request ended the client with 0")
    finally:
        client.stop()


def refused_links(env, service):
    good = service.link("Print", "bdsy", "REC-1", "T1").split("%7C")
    unknown_session = "%7C".join(good[:1] + ["0123456789ABCDEF0123456789ABCDEF"] + good[2:])
    # (what is wrong, the link, the start of the service's reason the client shows)
    cases = (
        ("a session the service does not know", unknown_session, "会话无效或已过期"),
        ("a record without data", service.link("Print", "bdsy", "REC-404", "T1"), "没有找到报表数据"),
        ("a template the service does not have", service.link("Print", "bdsy", "REC-1", "T404"), "没有找到报表格式"),
    )
    for what, link, reason in cases:
        client = Client(link, env)
        try:
            # Each message box is answered as it comes, until the client ends.
            deadline = time.time() + 60
            report_window = False
            while client.process.poll() is None and time.time() < deadline:
                app = client.application()
                report_window |= bool(app and any("(预览报表)-" in (f.name or "") for f in named(app, "frame")))
                for box in [b for role in ("dialog", "alert") for b in named(app, role, "Ky_LIS_Client")] if app else []:
                    ok = [b for b in named(box, "push button") if b.name in ("OK", "&OK")]
                    if showing(box) and ok:
                        click(ok[0])
                        time.sleep(0.5)
                time.sleep(0.3)
            code = client.ended(5)
            messages = [line for line in client.lines if line.startswith("message: ")]
            if code != 1 or not messages or not messages[0].startswith("message: " + reason):
                fail("%s: exit %s, messages %s (wanted %s...)" % (what, code, messages, reason))
            if report_window:
                fail("%s: a report window opened" % what)
            print("%s: the client said %r and ended with 1" % (what, messages[0]))
        finally:
            client.stop()


def templates(service):
    return service.rows("SELECT id, format FROM templates ORDER BY created, id")


def design_link(env, service):
    # A stored template (its ID in the link), and a new one (no template in the link).
    for template_id in ("T1", None):
        before = dict(templates(service))
        client = Client(service.link("DesignRPD", "bdsy", "REC-1", template_id), env)
        try:
            frame = client.window("设计报表")
            app = client.application()
            ctrl_s()
            client.said("status: 保存报表成功！")
            after = dict(templates(service))
            if template_id:
                if set(after) != set(before):
                    fail("saving template %s changed the stored IDs: %s -> %s" % (template_id, before, after))
                if "as imported" in after[template_id] or "<Report" not in after[template_id]:
                    fail("Ctrl+S did not store the designer's template under %s" % template_id)
                saved = template_id
            else:
                new = set(after) - set(before)
                if len(new) != 1:
                    fail("the first save of a new template stored %d templates: %s" % (len(new), new))
                saved = new.pop()
            first = after[saved]
            print("Ctrl+S stored template %s" % saved)

            change_page_setup(app, frame, landscape=True)
            client.lines.clear()
            ctrl_s()
            client.said("status: 保存报表成功！")
            again = dict(templates(service))
            if set(again) != set(after):
                fail("the second save changed the stored IDs: %s -> %s" % (sorted(after), sorted(again)))
            if again[saved] == first:
                fail("the second save did not update template %s" % saved)
            print("a second Ctrl+S after a change updated %s" % saved)

            click(button(frame, "退出"))
            code = client.ended()
            if code != 0:
                fail("the client ended with %d: %s" % (code, client.lines[-5:]))
        finally:
            client.stop()


def submit_link(env, service):
    client = Client(service.link("Print", "test", "REC-2", "T1"), env)
    try:
        frame = client.window("预览报表")
        app = client.application()
        wait_for("preview status text", lambda: status(app), 30)
        click(button(frame, "提交报表"))
        answer_box(app, "提交报表成功")
        client.said("message: 提交报表成功")
        rows = service.rows("SELECT template_id, record_id, kind, format FROM submitted_reports")
        if len(rows) != 1:
            fail("the service holds %d submitted reports" % len(rows))
        template_id, record, kind, body = rows[0]
        if (template_id, record, kind) != ("T1", "REC-2", "test"):
            fail("the submitted report is filed as %s" % ((template_id, record, kind),))
        # The report's format goes back as the window holds it.
        if "<Report>" not in body or "as imported" in body:
            fail("the submitted report is not the window's template: %r" % body[:200])
        print("submitted report stored for %s/%s, %d characters" % (kind, record, len(body)))
        click(button(frame, "退出"))
        code = client.ended()
        if code != 0:
            fail("the client ended with %d: %s" % (code, client.lines[-5:]))
    finally:
        client.stop()


CUPS_FILES = """ServerRoot {d}/etc
RequestRoot {d}/spool
TempDir {d}/tmp
CacheDir {d}/cache
StateDir {d}/state
ErrorLog {d}/log/error_log
AccessLog {d}/log/access_log
PageLog {d}/log/page_log
"""
# The job's document stays in the spool after the job, for the test to read.
CUPSD = """Listen {d}/cups.sock
Browsing No
LogLevel warn
PreserveJobFiles Yes
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
"""


class Scheduler:
    """A CUPS scheduler of the test's own (its socket, configuration and spool; the machine's CUPS is
    left alone) with the queue "kylistest"; 77 where that cannot be."""

    def __init__(self, folder):
        self.folder = os.path.join(folder, "cups")
        self.process = None
        for tool in ("cupsd", "lpadmin", "lpstat", "pdftotext"):
            if not shutil.which(tool):
                skip("%s is not installed" % tool)
        if os.getuid() != 0:
            skip("a scheduler of the test's own runs as root")
        for sub in ("etc", "spool", "tmp", "cache", "state", "log"):
            os.makedirs(os.path.join(self.folder, sub))
        for name, text in (("cups-files.conf", CUPS_FILES), ("cupsd.conf", CUPSD)):
            with open(os.path.join(self.folder, "etc", name), "w") as f:
                f.write(text.format(d=self.folder))
        self.socket = os.path.join(self.folder, "cups.sock")
        env = dict(os.environ, CUPS_SERVER=self.socket)
        self.process = subprocess.Popen(["cupsd", "-f", "-c", os.path.join(self.folder, "etc", "cupsd.conf"),
                                         "-s", os.path.join(self.folder, "etc", "cups-files.conf")],
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.time() + 10
        while time.time() < deadline:
            if "is running" in subprocess.run(["lpstat", "-r"], env=env, capture_output=True, text=True,
                                              timeout=10).stdout:
                break
            time.sleep(0.2)
        else:
            skip("the test's scheduler did not come up within 10 seconds")
        added = subprocess.run(["lpadmin", "-p", "kylistest", "-E", "-v", "file:///dev/null"], env=env,
                               capture_output=True, text=True, timeout=30)
        if added.returncode != 0:
            skip("cannot add a queue: %s" % added.stderr)

    def document(self):
        """The text of the first job's document, once the job is done."""
        env = dict(os.environ, CUPS_SERVER=self.socket)
        spool = os.path.join(self.folder, "spool")

        def done():
            files = sorted(n for n in os.listdir(spool) if re.match(r"^d\d+-001$", n))
            completed = subprocess.run(["lpstat", "-W", "completed", "-o", "kylistest"], env=env,
                                       capture_output=True, text=True, timeout=10).stdout
            return os.path.join(spool, files[0]) if files and "kylistest" in completed else None
        document = wait_for("a completed job on the queue kylistest", done, 60)
        return subprocess.run(["pdftotext", document, "-"], capture_output=True, text=True, timeout=60,
                              check=True).stdout

    def stop(self):
        if self.process and self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait(timeout=10)


def skip(reason):
    print("SKIP: " + reason)
    sys.exit(SKIPPED)


def server_print(env, service, scheduler):
    client = Client(service.link("Print", "bdsy", "REC-1", "T1"), env)
    try:
        frame = client.window("预览报表")
        app = client.application()
        wait_for("preview status text", lambda: status(app), 30)
        click(button(frame, "打印报表"))
        dialog = wait_for("print dialog", lambda: shown(app, "dialog", "打印"), 20)
        show_server = wait_for("check box 同时显示服务器上的打印机",
                               lambda: shown(dialog, "check box", "同时显示服务器上的打印机"), 15)
        if not show_server.getState().contains(pyatspi.STATE_ENABLED):
            fail("the print dialog does not offer the server's printers")
        click(show_server)
        wait_for("server printers shown", lambda: show_server.getState().contains(pyatspi.STATE_CHECKED), 10)
        # Qt names a combo box by its current text: the printer list is the one offering printers.
        lists = {c: [i.name for i in named(c, "list item")] for c in named(dialog, "combo box") if showing(c)}
        printers = [c for c, items in lists.items() if "服务器上的_kylistest" in items]
        if not printers:
            fail("no list of the print dialog offers 服务器上的_kylistest: %s" % list(lists.values()))
        printers = printers[0]
        click(printers)
        click(wait_for("list item 服务器上的_kylistest in view",
                       lambda: item_in_view(printers, "服务器上的_kylistest"), 15))
        wait_for(lambda: "服务器上的_kylistest chosen (the list reads %r)" % printers.name,
                 lambda: printers.name == "服务器上的_kylistest", 10)
        click([b for b in named(dialog, "push button") if b.name == "打印"][0])
        client.said("status: 在服务器上打印成功..", 120)
        text = scheduler.document()
        if "李明" not in text or "2026-12-10" not in text:
            fail("the printed document does not hold the record's text: %r" % text[:300])
        jobs = service.rows("SELECT printer, status, pages_printed FROM print_jobs")
        if len(jobs) != 1 or jobs[0][:2] != ("kylistest", "printed") or jobs[0][2] < 1:
            fail("the service noted the jobs %s" % jobs)
        print("server print: %d pages on kylistest, the record's text in the document" % jobs[0][2])
        click(button(frame, "退出"))
        code = client.ended()
        if code != 0:
            fail("the client ended with %d: %s" % (code, client.lines[-5:]))
    finally:
        client.stop()


def main():
    folder = tempfile.mkdtemp(prefix="lis-client-test-")
    service = None
    try:
        env = environment(folder)
        if SCENARIO == "serverprint":
            scheduler = Scheduler(folder)
            # The client and the service see the test's scheduler only.
            env["CUPS_SERVER"] = scheduler.socket
            try:
                service = seeded(folder, env)
                server_print(env, service, scheduler)
            finally:
                scheduler.stop()
        else:
            service = seeded(folder, env)
            {"print": print_link, "refused": refused_links, "design": design_link,
             "submit": submit_link}[SCENARIO](env, service)
        code = service.stop()
        if code != 0:
            fail("kylis-service ended with %d after SIGTERM: %s" % (code, service.errors[-5:]))
    finally:
        if service:
            service.stop()
        shutil.rmtree(folder, ignore_errors=True)


main()
