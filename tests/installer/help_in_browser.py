#!/usr/bin/env python3
"""The built help document and the effects gallery opened in a real browser: headless
Chromium, driven through its DevTools protocol over a pipe. Each page must load without an
error on the console and with every picture decoded; every topic the plug-in's dialogs ask
the editor for ("ZXFXPLG1.HTML#TEXT" and the others) must exist and be scrolled into view
when the document is opened at it.

The gallery is made for the test by scripts/gallery.sh in a scratch folder, with the build's
programs and a Wine prefix of its own, so that it leaves the build's gallery and prefix alone.

Usage: help_in_browser.py BUILD_DIR
"""
import fcntl
import json
import os
import select
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPTS = os.path.join(HERE, "..", "..", "scripts")
# The topics the main dialog, the Advanced box, the marker editor, the two data point editors
# and the About box open the help at.
TOPICS = ["TEXT", "ADVANCED", "RADAR", "TACHOMETER", "ALTIMETER", "ABOUT"]
# The machine's network is closed: without these Chromium waits on connections it tries.
CHROMIUM_FLAGS = ["--headless", "--no-sandbox", "--disable-gpu", "--disable-quic",
                  "--no-first-run", "--disable-background-networking",
                  "--disable-component-update", "--disable-sync", "--window-size=1280,900"]
TIMEOUT = 60
# The events that carry what a page says on its console.
CONSOLE_EVENTS = ("Runtime.exceptionThrown", "Runtime.consoleAPICalled", "Log.entryAdded")


class Chromium:
    """Headless Chromium with one page, spoken to in DevTools messages: JSON, each ended by a
    zero byte, written to the browser's descriptor 3 and read from its descriptor 4."""

    def __init__(self, profile):
        to_browser, self.browser_in = os.pipe()
        self.browser_out, from_browser = os.pipe()

        def descriptors():
            # Moved out of the way first, so that neither lands on the other's number.
            high_in = fcntl.fcntl(to_browser, fcntl.F_DUPFD, 10)
            high_out = fcntl.fcntl(from_browser, fcntl.F_DUPFD, 10)
            os.dup2(high_in, 3)
            os.dup2(high_out, 4)

        self.process = subprocess.Popen(
            ["chromium", *CHROMIUM_FLAGS, "--remote-debugging-pipe", f"--user-data-dir={profile}",
             "about:blank"],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            close_fds=False, preexec_fn=descriptors)
        os.close(to_browser)
        os.close(from_browser)
        self.buffer, self.events, self.console, self.last_id = b"", [], [], 0
        target = self.call("Target.createTarget", {"url": "about:blank"})["targetId"]
        self.session = self.call("Target.attachToTarget",
                                 {"targetId": target, "flatten": True})["sessionId"]
        for domain in ("Page", "Runtime", "Log"):
            self.call(f"{domain}.enable", session=self.session)

    def close(self):
        os.close(self.browser_in)
        os.close(self.browser_out)
        self.process.terminate()
        try:
            self.process.wait(timeout=20)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()

    def receive(self, deadline):
        """The next message, or None once the deadline has passed."""
        while b"\0" not in self.buffer:
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([self.browser_out], [], [], left)[0]:
                return None
            chunk = os.read(self.browser_out, 1 << 16)
            if not chunk:
                raise RuntimeError("Chromium closed its DevTools pipe")
            self.buffer += chunk
        message, self.buffer = self.buffer.split(b"\0", 1)
        return json.loads(message)

    def call(self, method, params=None, session=None):
        """Sends a command and waits for its answer; the events that come meanwhile are kept."""
        self.last_id += 1
        command = {"id": self.last_id, "method": method, "params": params or {}}
        if session:
            command["sessionId"] = session
        os.write(self.browser_in, json.dumps(command).encode() + b"\0")
        deadline = time.monotonic() + TIMEOUT
        while True:
            message = self.receive(deadline)
            if message is None:
                raise RuntimeError(f"no answer to {method} within {TIMEOUT} s")
            if message.get("id") == self.last_id:
                if "error" in message:
                    raise RuntimeError(f"{method}: {message['error']}")
                return message["result"]
            self.keep(message)

    def keep(self, message):
        """An event: kept for wait_for, and among the page's console messages when it is one."""
        self.events.append(message)
        if message.get("method") in CONSOLE_EVENTS:
            self.console.append(message)

    def wait_for(self, method):
        deadline = time.monotonic() + TIMEOUT
        while not any(event.get("method") == method for event in self.events):
            message = self.receive(deadline)
            if message is None:
                raise RuntimeError(f"no {method} within {TIMEOUT} s")
            self.keep(message)

    def open(self, url):
        """Loads the url and waits for its load event; what the console said is kept."""
        self.console, self.events = [], []
        self.call("Page.navigate", {"url": url}, session=self.session)
        self.wait_for("Page.loadEventFired")

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", {"expression": expression, "returnByValue": True,
                                                "awaitPromise": True}, session=self.session)
        if "exceptionDetails" in result:
            raise RuntimeError(f"{expression}: {result['exceptionDetails']}")
        return result["result"].get("value")

    def console_errors(self):
        """The errors the page has reported so far: uncaught exceptions, console.error calls
        and the browser's own log entries of level error (a picture that failed to load)."""
        errors = []
        for message in self.console:
            method, params = message.get("method"), message.get("params", {})
            if method == "Runtime.exceptionThrown":
                details = params["exceptionDetails"]
                errors.append(details.get("exception", {}).get("description")
                              or details.get("text", "exception"))
            elif method == "Runtime.consoleAPICalled" and params.get("type") in ("error", "assert"):
                errors.append(" ".join(str(a.get("value", "")) for a in params.get("args", [])))
            elif method == "Log.entryAdded" and params["entry"].get("level") == "error":
                errors.append(f"{params['entry'].get('text')} {params['entry'].get('url', '')}")
        return errors


# Every picture once it has loaded or failed: its source and decoded width.
PICTURES = """(async () => {
  const pictures = [...document.images];
  await Promise.all(pictures.map(p => p.complete ? null
      : new Promise(done => { p.addEventListener('load', done); p.addEventListener('error', done); })));
  return pictures.map(p => ({src: p.getAttribute('src'), width: p.naturalWidth}));
})()"""

# Where the topic's element stands once the document is opened at it.
def topic_place(topic):
    return f"""(() => {{
  const element = document.getElementById({json.dumps(topic)});
  if (!element) return null;
  const box = element.getBoundingClientRect(), page = document.scrollingElement;
  return {{top: box.top, view: innerHeight, scrolled: page.scrollTop,
           atEnd: page.scrollTop + innerHeight >= page.scrollHeight - 1}};
}})()"""


def check_page(browser, path, failures):
    """The page loads without console errors and every picture of its markup decodes."""
    name = os.path.basename(os.path.dirname(path)) + "/" + os.path.basename(path)
    browser.open("file://" + path)
    pictures = browser.evaluate(PICTURES)
    with open(path, "rb") as page:
        in_markup = page.read().count(b"<img ")
    if not pictures or len(pictures) != in_markup:
        failures.append(f"{name}: {len(pictures or [])} pictures in the page, "
                        f"{in_markup} in its markup")
    for picture in pictures or []:
        if picture["width"] <= 0:
            failures.append(f"{name}: picture {picture['src']} did not load")
    for error in browser.console_errors():
        failures.append(f"{name}: console error: {error}")
    print(f"{name}: {len(pictures or [])} pictures checked")


def check_topics(browser, path, failures):
    """Opened at each topic, as the editor opens it for a dialog's Help button, the document
    shows the topic's element at the top of the window (or, near the end of the document,
    scrolled as far as it goes with the element in view)."""
    for topic in TOPICS:
        browser.open("about:blank")
        browser.open(f"file://{path}#{topic}")
        place = None
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline:
            place = browser.evaluate(topic_place(topic))
            if place and -2 <= place["top"] < place["view"] and place["scrolled"] > 0 and (
                    place["top"] <= 2 or place["atEnd"]):
                break
            time.sleep(0.2)
        else:
            failures.append(f"help topic {topic}: " + (
                "no element has this id" if place is None else
                f"not scrolled into view (its top at {place['top']:.0f} of {place['view']}, "
                f"page scrolled by {place['scrolled']})"))
            continue
        print(f"help topic {topic}: in view, {place['top']:.0f} px from the top")


def make_gallery(build, scratch):
    """scripts/gallery.sh run on the build's programs, into scratch/gallery."""
    os.symlink(os.path.join(build, "bin"), os.path.join(scratch, "bin"))
    env = dict(os.environ)
    env.pop("WINEPREFIX", None)
    done = subprocess.run([os.path.join(SCRIPTS, "gallery.sh"), scratch], env=env,
                          capture_output=True, text=True, timeout=1800)
    print(done.stdout, end="")
    if done.returncode != 0:
        sys.exit(f"gallery.sh ended with {done.returncode}: {done.stderr}")
    return os.path.join(scratch, "gallery", "index.html")


def main():
    build = os.path.abspath(sys.argv[1])
    help_path = os.path.join(build, "generated", "documents", "help", "zxfxplg1.html")
    failures = []
    with tempfile.TemporaryDirectory(prefix="help-in-browser.") as scratch:
        gallery = make_gallery(build, scratch)
        profile = os.path.join(scratch, "profile")
        os.mkdir(profile)
        browser = Chromium(profile)
        try:
            check_page(browser, help_path, failures)
            check_topics(browser, help_path, failures)
            check_page(browser, gallery, failures)
        finally:
            browser.close()
            # The prefix's server may still be stopping while the folder goes.
            shutil.rmtree(os.path.join(scratch, "wineprefix"), ignore_errors=True)
    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
