#!/usr/bin/env python3
"""Reads a published HTML book from disk in headless Firefox ESR and takes screenshots
before, during and after a page turn by key; fails unless the page changed.

    turn_check.py BOOK_FOLDER SHOT_FOLDER

Firefox is driven over its own remote protocol (Marionette: length-prefixed JSON over a
local socket), so nothing beyond Debian's firefox-esr package is needed.
"""
import base64
import contextlib
import json
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


class Marionette:
    def __init__(self, port):
        deadline = time.time() + 30
        while True:
            try:
                self.sock = socket.create_connection(("127.0.0.1", port), timeout=30)
                break
            except OSError:
                if time.time() > deadline:
                    raise
                time.sleep(0.2)
        self.id = 0
        self.read()  # the greeting

    def read(self):
        length = b""
        while not length.endswith(b":"):
            length += self.sock.recv(1)
        size = int(length[:-1])
        data = b""
        while len(data) < size:
            data += self.sock.recv(size - len(data))
        return json.loads(data)

    def call(self, name, params=None):
        self.id += 1
        text = json.dumps([0, self.id, name, params or {}]).encode()
        self.sock.sendall(str(len(text)).encode() + b":" + text)
        reply = self.read()
        if reply[2]:
            raise RuntimeError(f"{name}: {reply[2]}")
        return reply[3]

    def script(self, body):
        return self.call("WebDriver:ExecuteScript", {"script": body, "args": []}).get("value")

    def wait(self, condition, seconds=15):
        deadline = time.time() + seconds
        while time.time() < deadline:
            if self.script(f"try {{ return !!({condition}); }} catch (e) {{ return false; }}"):
                return True
            time.sleep(0.05)
        return False

    def frames(self):
        """Returns once the page has drawn a few frames of what it holds now."""
        self.script("return new Promise(function (done) {"
                    "  var left = 3;"
                    "  (function next() { requestAnimationFrame(function () { if (--left > 0) next(); else done(); }); })();"
                    "})")

    def count_releases(self):
        """From now on the page counts the releases of keys, buttons and fingers it is given,
        before any handler of its own sees them (releases())."""
        self.script("if (window.releasesSeen === undefined) { window.releasesSeen = 0;"
                    "  ['pointerup', 'pointercancel', 'keyup'].forEach(function (name) {"
                    "    window.addEventListener(name, function () { ++window.releasesSeen; }, true); }); }")

    def releases(self):
        return self.script("return window.releasesSeen")

    def shot(self, path):
        data = self.call("WebDriver:TakeScreenshot", {"full": False})["value"]
        with open(path, "wb") as out:
            out.write(base64.b64decode(data))


@contextlib.contextmanager
def headless_firefox(prefs=()):
    """A headless Firefox ESR in a fresh profile with `prefs` ("name", value) set, driven
    through a new session in a 1280 x 900 window; it is ended and its profile removed after."""
    profile = tempfile.mkdtemp(prefix="lc-firefox-")
    port = free_port()
    with open(os.path.join(profile, "user.js"), "w") as out:
        for name, value in [("marionette.port", port), *prefs]:
            out.write(f"user_pref({json.dumps(name)}, {json.dumps(value)});\n")
    firefox = subprocess.Popen(["firefox-esr", "--headless", "--marionette", "--no-remote",
                                "--profile", profile, "--window-size=1280,900"],
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        ff = Marionette(port)
        ff.call("WebDriver:NewSession", {"capabilities": {}})
        ff.call("WebDriver:SetWindowRect", {"width": 1280, "height": 900})
        yield ff
    finally:
        firefox.terminate()
        try:
            firefox.wait(10)
        except subprocess.TimeoutExpired:
            firefox.kill()
        shutil.rmtree(profile, ignore_errors=True)


def open_book(ff, url):
    ff.call("WebDriver:Navigate", {"url": url})
    if not ff.wait("LeafcastViewer.state().ready"):
        raise RuntimeError("the book did not open")


def main():
    book, shots = sys.argv[1], sys.argv[2]
    os.makedirs(shots, exist_ok=True)
    with headless_firefox() as ff:
        open_book(ff, "file://" + os.path.abspath(book) + "/book.html#page=2")
        ff.script("LeafcastViewer.pause()")
        ff.wait("!LeafcastViewer.state().transitioning && "
                "document.querySelector('.lcv-leaf[data-page=\"2\"] img').complete && "
                "document.querySelector('.lcv-leaf[data-page=\"3\"] img').complete")
        ff.frames()
        ff.shot(os.path.join(shots, "firefox_turn_before.png"))
        ff.script("document.body.dispatchEvent(new KeyboardEvent('keydown', {key: 'ArrowRight', bubbles: true}))")
        time.sleep(0.1)  # a moment into the turn: the moment of the picture
        ff.shot(os.path.join(shots, "firefox_turn_during.png"))
        turned = ff.wait("LeafcastViewer.state().page === 3 && !LeafcastViewer.state().transitioning")
        ff.frames()
        ff.shot(os.path.join(shots, "firefox_turn_after.png"))
        address = ff.script("return location.hash")
        print(f"firefox: page after the turn {ff.script('return LeafcastViewer.state().page')}, address {address}")
        return 0 if turned else 1


if __name__ == "__main__":
    sys.exit(main())
