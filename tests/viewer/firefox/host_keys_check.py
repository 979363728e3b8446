#!/usr/bin/env python3
"""Reads a book placed in a host page by the editor's embed code in headless Firefox ESR
and presses PageDown, PageUp, Space, Home, End and ArrowRight with the focus on the host's
text, on the book's page and on a book button; fails unless the host keeps its keys while
the focus is on its text and the book takes them while the focus is in the book.

    host_keys_check.py HOST_PAGE SHOT_FOLDER

HOST_PAGE holds some text, a paragraph with the id "before", the book (container id
"Presente") and more text; the book has 12 pages.
"""
import os
import sys

from turn_check import headless_firefox, open_book

KEYS = {"PageDown": "\ue00f", "PageUp": "\ue00e", "Space": " ", "Home": "\ue011", "End": "\ue010",
        "ArrowRight": "\ue014"}

# focus -> key -> (host scroll afterwards against before: -1, 0, 1; page read; playing),
# the book lying on page 5 before.
TABLE = {
    "host text": {"PageDown": (1, 5, False), "PageUp": (-1, 5, False), "Space": (1, 5, False),
                  "Home": (-1, 5, False), "End": (1, 5, False), "ArrowRight": (0, 5, False)},
    "the page": {"PageDown": (0, 6, False), "PageUp": (0, 4, False), "Space": (0, 5, True),
                 "Home": (0, 1, False), "End": (0, 12, False), "ArrowRight": (0, 6, False)},
    # Space presses the focused button, Next page.
    "a book button": {"PageDown": (0, 6, False), "PageUp": (0, 4, False), "Space": (0, 6, False),
                      "Home": (0, 1, False), "End": (0, 12, False), "ArrowRight": (0, 6, False)},
}


def sign(value):
    return (value > 0) - (value < 0)


# Each returns once the page has seen the release of the button or key.
def click(ff, x, y):
    released = ff.releases()
    ff.call("WebDriver:PerformActions", {"actions": [{
        "type": "pointer", "id": "mouse", "parameters": {"pointerType": "mouse"},
        "actions": [{"type": "pointerMove", "x": int(x), "y": int(y), "origin": "viewport"},
                    {"type": "pointerDown", "button": 0}, {"type": "pause", "duration": 50},
                    {"type": "pointerUp", "button": 0}]}]})
    ff.call("WebDriver:ReleaseActions")
    ff.wait(f"window.releasesSeen > {released}")


def press(ff, key):
    code = KEYS[key]
    released = ff.releases()
    ff.call("WebDriver:PerformActions", {"actions": [{
        "type": "key", "id": "keyboard",
        "actions": [{"type": "keyDown", "value": code}, {"type": "keyUp", "value": code}]}]})
    ff.call("WebDriver:ReleaseActions")
    ff.wait(f"window.releasesSeen > {released}")


def bring_to_page_five(ff):
    # The first turn, from page 1, riffles several leaves and on a fully loaded machine can
    # outlast the wait; it is asked for again.
    for _ in range(3):
        ff.script("LeafcastViewer.pause(); LeafcastViewer.goTo(5)")
        if ff.wait("LeafcastViewer.state().page === 5 && !LeafcastViewer.state().transitioning", 10):
            return True
    return False


def run_table(ff, shots):
    failures = []
    for focus, keys in TABLE.items():
        for key, (scroll, page, playing) in keys.items():
            cell = f"{key} with the focus on {focus}"
            if not bring_to_page_five(ff):
                failures.append(f"{cell}: the book did not come to page 5")
                continue
            ff.script("if (document.activeElement) document.activeElement.blur();"
                      "window.scrollTo(0, document.getElementById('Presente').offsetTop - 240)")
            ff.frames()  # the press goes where the page is drawn now
            if focus == "host text":
                at = ff.script("var r = document.getElementById('before').getBoundingClientRect();"
                               "return [r.left + 200, r.bottom - 60]")
                click(ff, at[0], at[1])
            elif focus == "the page":
                box = ff.script("return LeafcastViewer.pageBox()")
                click(ff, box["left"] + box["width"] / 2, box["top"] + box["height"] / 2)
            else:
                ff.script("document.querySelector('.lcv-bar button[aria-label=\"Next page\"]').focus()")
            before = ff.script("return window.scrollY")
            # Once the page has seen the key's release, what the key does has begun; the host's
            # scroll (done beside the page's own thread) shows in the frames after it, and a
            # scroll the cell wants is waited for.
            press(ff, key)
            ff.frames()
            if scroll:
                ff.wait(f"Math.sign(window.scrollY - {before}) === {scroll}")
            ff.wait("!LeafcastViewer.state().transitioning")
            seen = (sign(ff.script("return window.scrollY") - before),
                    ff.script("return LeafcastViewer.state().page"),
                    ff.script("return LeafcastViewer.state().playing"))
            print(f"firefox: {cell}: host scroll {seen[0]:+d}, page {seen[1]}, playing {seen[2]}")
            if seen != (scroll, page, playing):
                failures.append(f"{cell}: wanted {(scroll, page, playing)}, saw {seen}")
            if focus == "host text" and key == "ArrowRight":
                ff.shot(os.path.join(shots, "firefox_host_keys_text.png"))
    return failures


def main():
    host, shots = sys.argv[1], sys.argv[2]
    os.makedirs(shots, exist_ok=True)
    # Keys scroll in one step, so the scroll is read once it is over.
    with headless_firefox([("general.smoothScroll", False)]) as ff:
        open_book(ff, "file://" + os.path.abspath(host))
        ff.count_releases()
        failures = run_table(ff, shots)
        for failure in failures:
            print("firefox: FAILED " + failure)
        if not failures:
            print(f"firefox: all {sum(len(keys) for keys in TABLE.values())} cells as expected")
        return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
