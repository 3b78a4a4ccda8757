"""Starting the real program (or the fixture program) under WebDriver.

Each run gets its own home folder, so the client store, the web engine's
data and caches of one test never leak into another. The test launches the
program itself (with --automation and an inspector port) and points
WebKitWebDriver at it, so it can see how the program exits.
"""

import json
import os
import shutil
import socket
import sqlite3
import subprocess
import time
import urllib.parse
import urllib.request
from pathlib import Path

import pytest
from _pytest.runner import runtestprotocol
from selenium import webdriver
from selenium.common.exceptions import StaleElementReferenceException, WebDriverException
from selenium.webdriver.common.options import ArgOptions
from selenium.webdriver.remote.remote_connection import RemoteConnection

# WebKitWebDriver waits without a limit for a program that ended while the
# session was being made; a bounded request fails that one test instead of
# holding the suite until CTest's limit.
RemoteConnection.set_timeout(60)

BUILD = Path(os.environ.get("TAVIK_BUILD_DIR", Path(__file__).resolve().parents[2] / "build"))
PROGRAM = BUILD / "desktop_host" / "tavik-chat"
FIXTURE = BUILD / "desktop_host" / "tavik-chat-e2e"
ARTIFACTS = Path(os.environ.get("TAVIK_E2E_ARTIFACTS", BUILD / "e2e-artifacts"))
APPLICATION_NAME = "tavik-chat"


def port_listens(port):
    try:
        with socket.create_connection(("127.0.0.1", port), timeout=1):
            return True
    except OSError:
        return False


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def stop_process(process):
    """Ends a child process: politely, then for good after five seconds."""
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(timeout=5)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def wait_for(condition, timeout=15.0, interval=0.05, what="condition"):
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError(f"timed out waiting for {what}")
        time.sleep(interval)


def web_processes(program_pid):
    """Pids of the web processes started under the program."""
    found = []
    for entry in Path("/proc").iterdir():
        if not entry.name.isdigit():
            continue
        try:
            if b"WebKitWebProcess" not in (entry / "cmdline").read_bytes():
                continue
        except OSError:
            continue
        pid = ancestor = int(entry.name)
        while ancestor > 1 and ancestor != program_pid:
            try:
                status = (Path("/proc") / str(ancestor) / "status").read_text()
            except OSError:
                break
            ancestor = int(dict(line.split(":", 1) for line in status.splitlines() if ":" in line)["PPid"])
        if ancestor == program_pid:
            found.append(pid)
    return found


def proto_record(fields):
    """The protobuf encoding of {number: value}: int (varint), bool, str, bytes
    (a nested record or raw bytes), or a list of those (repeated). Zero, false
    and empty values are left out, as proto3 writes them."""

    def varint(n):
        n &= (1 << 64) - 1  # negative int64 as its two's complement
        out = bytearray()
        while True:
            byte = n & 0x7F
            n >>= 7
            out.append(byte | (0x80 if n else 0))
            if not n:
                return bytes(out)

    out = bytearray()
    for number, values in sorted(fields.items()):
        for value in values if isinstance(values, list) else [values]:
            if isinstance(value, bool) or isinstance(value, int):
                if value:
                    out += varint(number << 3) + varint(int(value))
            else:
                data = value.encode() if isinstance(value, str) else bytes(value)
                out += varint(number << 3 | 2) + varint(len(data)) + data
    return bytes(out)


def proto_fields(fields):
    """The protobuf encoding of a record of text and flag fields: {number: str | bool}."""
    return proto_record(fields)


def seed_store(home, values):
    """Writes {key: bytes} into the client store a run with this home folder opens."""
    folder = home / "data"
    folder.mkdir(parents=True, exist_ok=True)
    with sqlite3.connect(folder / "app-chat-store.sqlite3") as db:
        db.execute("CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value BLOB NOT NULL) WITHOUT ROWID")
        db.executemany("INSERT OR REPLACE INTO kv (key, value) VALUES (?, ?)", list(values.items()))
    db.close()


# Store values of the session keys, for seed_store.
def session_value(account_id, access_token="e2e-token"):
    return proto_fields({1: account_id, 3: access_token})  # AccountSession


def pending_signup_value(token, email):
    return proto_fields({1: token, 2: email})  # PendingSignupState


def chat_message_value(local_id, text, sent_at, outgoing, server_id):
    """A delivered message of a cached list, shown at 09:41 (ChatMessage)."""
    return proto_record({1: local_id, 2: text, 3: "09:41", 4: outgoing, 6: True, 11: sent_at, 16: server_id})


def direct_chat_seed(own, peer_number, title, messages, now):
    """Store values of `own` signed in with one direct chat as the Home feed opens it: the cached
    `messages` (CachedChatMessages, ten days from expiring), the peer's account number, and the
    received record the chat list shows (ReceivedDmRecord: chat id, title, last seen a minute ago)."""
    chat = f"app-dm:{own}-tavikaccountid{peer_number}"
    return {
        "tavikaccountid_session": session_value(own),
        f"app.chat.messages.{chat}": proto_record({1: (now + 10 * 86_400) * 1000, 2: messages}),
        "app.mls.dm_peer_account_numbers": proto_record({1: [proto_record({1: chat, 2: peer_number})]}),
        "app.chat.received_dm_channels": proto_record({1: [proto_record({1: chat, 2: title, 7: now - 60})]}),
    }


class _Capabilities(ArgOptions):
    # selenium 4.8 adds "platform" and "version", which WebKitWebDriver refuses.
    @property
    def default_capabilities(self):
        return {}

    def to_capabilities(self):
        return {"browserName": APPLICATION_NAME}


class Run:
    """One run of a program with a WebDriver session on its web view."""

    def __init__(self, binary, home, name, args=(), env=None):
        self.binary = binary
        self.home = home
        self.name = name
        self.args = list(args)
        self.extra_env = dict(env or {})
        self.process = None
        self.driver_process = None
        self.session = None

    def start(self):
        inspector = free_port()
        env = dict(os.environ)
        env.update(
            HOME=str(self.home),
            XDG_DATA_HOME=str(self.home / ".local" / "share"),
            XDG_CACHE_HOME=str(self.home / ".cache"),
            XDG_CONFIG_HOME=str(self.home / ".config"),
            TAVIK_DATA_DIR=str(self.home / "data"),
            WEBKIT_INSPECTOR_SERVER=f"127.0.0.1:{inspector}",
        )
        env.update(self.extra_env)
        self.env = env
        ARTIFACTS.mkdir(parents=True, exist_ok=True)
        self.log = open(ARTIFACTS / f"{self.name}.log", "a")
        try:
            self._start_program(env, inspector)
            self.inspector = inspector
            self._start_driver()
        except BaseException:
            # A program left running holds the application's name on the
            # worker's session bus: every later start there would only hand
            # it over to this one and end.
            self.stop()
            raise
        return self

    def _start_driver(self, timeout=30):
        port = free_port()
        self.driver_process = subprocess.Popen(
            ["WebKitWebDriver", f"--port={port}", f"--target=127.0.0.1:{self.inspector}"],
            stdout=self.log,
            stderr=subprocess.STDOUT,
        )
        self.session = wait_for(
            lambda: self._try_session(port), timeout=timeout, interval=0.1, what="a WebDriver session"
        )

    def _start_program(self, env, inspector):
        """Starts the program and waits until its inspector listens. A program
        that could not open the virtual display is started once more: a
        display shared by a whole suite can refuse one connection under load."""
        for attempt in (1, 2):
            log_start = self.log.tell()
            self.process = subprocess.Popen(
                [str(self.binary), "--automation", *self.args], env=env, stdout=self.log, stderr=subprocess.STDOUT
            )
            wait_for(
                lambda: self.process.poll() is not None or port_listens(inspector),
                timeout=30,
                interval=0.05,
                what=f"{self.binary.name}'s inspector",
            )
            if self.process.poll() is None:
                return
            self.log.flush()
            with open(self.log.name, encoding="utf-8", errors="replace") as log:
                log.seek(log_start)
                said = log.read()
            if attempt == 1 and "cannot open the display" in said:
                time.sleep(0.5)
                continue
            raise AssertionError(f"{self.binary.name} ended early with {self.process.returncode}: {said[-2000:]}")

    def _try_session(self, port):
        if self.process.poll() is not None:
            raise AssertionError(f"{self.binary.name} ended early with {self.process.returncode}")
        try:
            with socket.create_connection(("127.0.0.1", port), timeout=1):
                pass
        except OSError:
            return None  # the driver is not listening yet
        try:
            return webdriver.Remote(command_executor=f"http://127.0.0.1:{port}", options=_Capabilities())
        except WebDriverException:
            return None  # the program's inspector is not up yet

    def new_session(self, timeout=30):
        """A new driver and session on the same window. The driver deletes its
        session when the page's web process dies and then creates no other;
        a new driver does."""
        self.session = None
        stop_process(self.driver_process)
        self._start_driver(timeout)
        return self.session

    def script(self, source, *args):
        return self.session.execute_script(source, *args)

    def read(self, source, *args):
        """A script that only reads the page. While the page is busy drawing a call's frames the driver
        now and then fails to read a script's answer ("Could not parse script result"); the script ran,
        and reading again is harmless, so a read is tried up to three times. A script that acts goes
        through `script`, once."""
        for attempt in range(3):
            try:
                return self.session.execute_script(source, *args)
            except WebDriverException as error:
                if "Could not parse script result" not in str(error) or attempt == 2:
                    raise
                time.sleep(0.2)

    def text(self, element_id):
        return self.read("const e = document.getElementById(arguments[0]); return e ? e.textContent : null;", element_id)

    def has_element(self, element_id):
        return self.read("return document.getElementById(arguments[0]) !== null;", element_id)

    def wait_element(self, element_id, timeout=15.0):
        wait_for(lambda: self.has_element(element_id), timeout, what=f"#{element_id}")

    def wait_text(self, element_id, expected, timeout=10.0):
        wait_for(lambda: self.text(element_id) == expected, timeout, what=f"#{element_id} to read {expected!r}")

    def log_text(self):
        self.log.flush()
        return (ARTIFACTS / f"{self.name}.log").read_text(errors="replace")

    def screenshot(self, name):
        # Screenshots lag the DOM by a frame or two.
        self.session.execute_async_script(
            "const done = arguments[0]; requestAnimationFrame(() => requestAnimationFrame(() => done()));"
        )
        ARTIFACTS.mkdir(parents=True, exist_ok=True)
        path = ARTIFACTS / f"{name}.png"
        assert self.session.save_screenshot(str(path))
        return path

    def close(self, timeout=15.0):
        """Closes the window the way the automation session does; returns the exit code."""
        try:
            self.session.close()
        except WebDriverException:
            pass
        try:
            return self.process.wait(timeout=timeout)
        finally:
            self.stop()

    def stop(self):
        if self.session is not None:
            try:
                self.session.quit()
            except Exception:
                pass
            self.session = None
        for p in (self.process, self.driver_process):
            if p is not None:
                stop_process(p)
        if getattr(self, "log", None):
            self.log.close()
            self.log = None


@pytest.fixture
def home(tmp_path):
    folder = tmp_path / "home"
    folder.mkdir()
    yield folder
    shutil.rmtree(folder, ignore_errors=True)


class StandIn:
    """The local stand-in service (testing/stand_in/stand_in.py) for one test,
    started with `args` (none: the tests' own service, every sign-in settled
    through the control API); its standard error goes to `stderr`."""

    def __init__(self, *args, stderr=None):
        self.process = subprocess.Popen(
            ["/usr/bin/python3", str(Path(__file__).resolve().parents[1] / "stand_in" / "stand_in.py"), *args],
            stdout=subprocess.PIPE,
            stderr=stderr,
            text=True,
        )
        self.info = json.loads(self.process.stdout.readline())

    @property
    def env(self):
        """What points the program at it."""
        return {"TAVIK_CONFIG": self.info["config_file"]}

    def requests(self, service, path):
        query = urllib.parse.urlencode({"service": service, "path": path})
        with urllib.request.urlopen(f"{self.info['control']}/requests?{query}", timeout=5) as answer:
            return json.load(answer)["requests"]

    def put_state(self, path, value):
        """Seeds the stand-in's state under /state/<path> (JSON)."""
        request = urllib.request.Request(
            f"{self.info['control']}/state/{path}",
            data=json.dumps(value).encode("utf-8"),
            headers={"Content-Type": "application/json"},
            method="PUT",
        )
        with urllib.request.urlopen(request, timeout=5) as answer:
            answer.read()

    def add_fault(self, fault):
        """A fault script (testing/stand_in/tavik_stand_in/faults.py) for the requests to come."""
        request = urllib.request.Request(
            f"{self.info['control']}/faults",
            data=json.dumps(fault).encode("utf-8"),
            headers={"Content-Type": "application/json"},
            method="POST",
        )
        with urllib.request.urlopen(request, timeout=5) as answer:
            answer.read()

    def stop(self):
        stop_process(self.process)


@pytest.fixture
def stand_in():
    service = StandIn()
    yield service
    service.stop()


class PrivateBus:
    """A session bus of its own (the suite's configuration: no service
    activation) for a second program: the single-instance claim is made on the
    session bus, so two programs on one bus would be one."""

    def __init__(self):
        config = Path(__file__).resolve().parent / "session-bus.conf"
        self.process = subprocess.Popen(
            ["dbus-daemon", f"--config-file={config}", "--nofork", "--print-address=1"],
            stdout=subprocess.PIPE,
            text=True,
        )
        self.address = self.process.stdout.readline().strip()
        if not self.address:
            self.stop()
            raise AssertionError("dbus-daemon printed no address")

    def stop(self):
        stop_process(self.process)


class WorkerSession:
    """A virtual display and a session bus for one pytest-xdist worker
    (testing/e2e/run with TAVIK_E2E_WORKERS): the program claims its single
    instance on the session bus, and the clipboard, the pointer and the
    focus belong to the display, so workers must not share either."""

    def __init__(self):
        self.xvfb = None
        self.bus = None

    def start(self):
        read_end, write_end = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,),
            stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL,
        )
        os.close(write_end)
        # Xvfb writes its display number once it listens; one that fails closes the pipe.
        with os.fdopen(read_end) as numbers:
            number = numbers.readline().strip()
        if not number:
            self.stop()
            raise AssertionError("Xvfb did not start")
        os.environ["DISPLAY"] = f":{number}"
        self.bus = PrivateBus()
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = self.bus.address

    def stop(self):
        for process in (self.bus, self.xvfb):
            if isinstance(process, PrivateBus):
                process.stop()
            elif process is not None:
                stop_process(process)


_worker_session = WorkerSession()


def pytest_configure(config):
    if os.environ.get("PYTEST_XDIST_WORKER"):
        _worker_session.start()


def pytest_unconfigure(config):
    _worker_session.stop()


# A test that fails is run once more from a fresh set-up, and counts as
# failed only when that run fails too: on a loaded machine a wait can run
# out while the program is still right. Each second run is written to
# reruns.txt among the artifacts with the first run's failure, and the run
# script prints them, so a test that needs one stays in sight. A run ended
# by the web engine's own crash (a release assertion inside WebKit, seen in
# video calls; the program reloads its page, but the WebDriver session is
# gone with it) gets one run more, written there too.
RERUNS = ARTIFACTS / "reruns.txt"
ENGINE_CRASH = "session deleted because of page crash or hang"


@pytest.hookimpl(tryfirst=True)
def pytest_runtest_protocol(item, nextitem):
    if os.environ.get("TAVIK_E2E_RERUNS", "1") == "0":
        return None
    item.ihook.pytest_runtest_logstart(nodeid=item.nodeid, location=item.location)
    reports = runtestprotocol(item, nextitem=nextitem, log=False)
    runs = 1
    first = next((r for r in reports if r.failed), None)
    while first is not None and (runs == 1 or (runs == 2 and ENGINE_CRASH in first.longreprtext)):
        ARTIFACTS.mkdir(parents=True, exist_ok=True)
        with open(RERUNS, "a") as out:
            out.write(f"=== {item.nodeid} failed in its {first.when}, run again:\n{first.longreprtext}\n\n")
        item._initrequest()
        reports = runtestprotocol(item, nextitem=nextitem, log=False)
        runs += 1
        first = next((r for r in reports if r.failed), None)
        with open(RERUNS, "a") as out:
            verdict = "failed again" if first is not None else "passed"
            out.write(f"=== {item.nodeid}: the {'second' if runs == 2 else 'third'} run {verdict}\n\n")
    for report in reports:
        item.ihook.pytest_runtest_logreport(report=report)
    item.ihook.pytest_runtest_logfinish(nodeid=item.nodeid, location=item.location)
    return True


class Launcher:
    """The runs of one test, or of one file's shared start: start(binary, *args, env={...})
    starts a run named `name` in `home`; stop() stops every run and second bus it started. A
    second program beside the first takes home=<its own folder> and own_bus=True (its own session
    bus); its log and name carry the folder's name."""

    def __init__(self, home, name):
        self.home = home
        self.name = name
        self.runs = []
        self.buses = []

    def __call__(self, binary=PROGRAM, *args, env=None, home=None, own_bus=False):
        env = dict(env or {})
        if own_bus:
            self.buses.append(PrivateBus())
            env["DBUS_SESSION_BUS_ADDRESS"] = self.buses[-1].address
        name = self.name if home is None else f"{self.name}-{home.name}"
        run = Run(binary, home or self.home, name, args, env).start()
        self.runs.append(run)
        return run

    def stop(self):
        for run in self.runs:
            run.stop()
        for bus in self.buses:
            bus.stop()


@pytest.fixture
def launch(home, request):
    """launch(binary, *args, env={...}) starts a run; every run is stopped at the end of the test."""
    launcher = Launcher(home, request.node.name)
    yield launcher
    launcher.stop()


# One program start shared by the tests of a file that only read what it
# shows: a file's tests run in order on one worker (--dist loadfile), so a
# module fixture built on these starts once for them all, and ends after the
# file's last test. Use it only where no test leaves anything behind (a
# click, a typed text, a stored value, a request the next one counts); a
# test that changes what it finds takes the per-test fixtures above. The
# shared program holds the application's name on the worker's session bus
# and a window on its display until the file ends, so the tests that share
# it stand last in their file.
@pytest.fixture(scope="module")
def module_home(tmp_path_factory):
    folder = tmp_path_factory.mktemp("home")
    yield folder
    shutil.rmtree(folder, ignore_errors=True)


@pytest.fixture(scope="module")
def module_stand_in():
    service = StandIn()
    yield service
    service.stop()


@pytest.fixture(scope="module")
def module_launch(module_home, request):
    """launch for a module fixture: its runs are named after the file and stopped after its last test."""
    launcher = Launcher(module_home, Path(request.node.name).stem)
    yield launcher
    launcher.stop()


def stored_values(home):
    """{key: bytes} of the client store of this home folder."""
    with sqlite3.connect(home / "data" / "app-chat-store.sqlite3") as db:
        rows = db.execute("SELECT key, value FROM kv").fetchall()
    db.close()
    return dict(rows)


def stored_i64(home, key):
    """The number of an I64Value stored under `key`, or None."""
    data = stored_values(home).get(key)
    if not data:
        return None
    value, shift = 0, 0
    for byte in data[1:]:  # field 1, varint
        value |= (byte & 0x7F) << shift
        shift += 7
        if not byte & 0x80:
            break
    return value


def control(stand_in, method, path, body=None):
    """A JSON answer of the stand-in's control API (`path` from its root)."""
    request = urllib.request.Request(
        stand_in.info["control"] + path,
        data=None if body is None else json.dumps(body).encode(),
        headers={"Content-Type": "application/json"},
        method=method,
    )
    with urllib.request.urlopen(request, timeout=5) as answer:
        return json.load(answer)


def env_with_device_position(stand_in, folder, latitude, longitude):
    """What points the program at the stand-in with a fixed device position
    (the test configuration's services.test_position), which the host gives
    the page while a position request of the user's runs."""
    config = json.loads(Path(stand_in.info["config_file"]).read_text(encoding="utf-8"))
    config["services"]["test_position"] = {"latitude": latitude, "longitude": longitude}
    config_file = Path(folder) / "config-with-position.json"
    config_file.write_text(json.dumps(config), encoding="utf-8")
    return {"TAVIK_CONFIG": str(config_file)}


def control_get(stand_in, path):
    """A JSON answer of the stand-in's control API (GET /<path>)."""
    with urllib.request.urlopen(f"{stand_in.info['control']}/{path}", timeout=5) as answer:
        return json.load(answer)


def click_at(run, x, y):
    """A real pointer click at a point of the window (CSS pixels from its top left)."""
    from selenium.webdriver.common.action_chains import ActionChains

    actions = ActionChains(run.session)
    actions.w3c_actions.pointer_action.move_to_location(int(x), int(y))
    actions.w3c_actions.pointer_action.click()
    actions.perform()


def click_settled(run, element, timeout=10.0):
    """Clicks an element once it has stopped moving and nothing lies over its
    middle: pictures and frames loading above it shift a chat while a plain
    click is on its way, and the click then lands on a neighbour."""
    wait_settled(run, element, timeout)
    element.click()


def settled_element(run, find, timeout=30.0):
    """The element `find()` gives once it has rested (wait_settled's wait), found again whenever a list
    that fills in after its screen shows (rows landing, names arriving) drew it anew meanwhile."""
    deadline = time.monotonic() + timeout
    while True:
        try:
            element = wait_for(find, timeout=timeout, what="the element shown")
            wait_settled(run, element, max(1.0, deadline - time.monotonic()))
            return element
        except StaleElementReferenceException:
            if time.monotonic() > deadline:
                raise


def click_settled_at(run, css, timeout=30.0, by="css selector"):
    """click_settled for the element a selector finds (CSS, or `by` another kind), found again at each
    look (settled_element)."""
    deadline = time.monotonic() + timeout
    while True:
        try:
            settled_element(run, lambda: (run.session.find_elements(by, css) or [None])[0], timeout).click()
            return
        except StaleElementReferenceException:
            if time.monotonic() > deadline:
                raise


def wait_settled(run, element, timeout=10.0):
    """Waits until an element has stopped moving and nothing lies over its
    middle (click_settled's wait, for a caller that times the click)."""
    seen = []

    def settled():
        rect = run.script(
            "const e = arguments[0]; e.scrollIntoView({block: 'center'});"
            "const r = e.getBoundingClientRect();"
            "const top = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);"
            "return [r.left, r.top, r.width, r.height, !!top && (top === e || e.contains(top))];", element)
        seen.append(rect)
        # Still and on top for a whole second: a list that fills in bursts has stopped.
        return len(seen) >= 5 and all(r == rect and r[4] for r in seen[-5:])

    wait_for(settled, timeout=timeout, interval=0.25, what="the element to settle")


def click_xpath(run, xpath):
    run.session.find_element("xpath", xpath).click()
