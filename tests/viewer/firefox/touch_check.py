#!/usr/bin/env python3
"""Turns the pages of a published HTML book (12 upright pages) with a finger in headless
Firefox ESR: a flick, a 0.75 s drag, a drag after a rest and a tap after a pinch, each
from a freshly opened book; prints the pages in view after each.

    touch_check.py BOOK_FOLDER

The fingers are WebDriver touch actions over Firefox's Marionette socket, which Firefox
turns into its own touch events.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from turn_check import headless_firefox, open_book  # noqa: E402


def finger(name, steps):
    return {"type": "pointer", "id": name, "parameters": {"pointerType": "touch"}, "actions": steps}


def at(x, y, ms=0):
    return {"type": "pointerMove", "x": int(x), "y": int(y), "origin": "viewport", "duration": int(ms)}


def down():
    return {"type": "pointerDown", "button": 0}


def up():
    return {"type": "pointerUp", "button": 0}


def pause(ms):
    return {"type": "pause", "duration": int(ms)}


def gestures(box):
    left, top, width, height = box["left"], box["top"], box["width"], box["height"]
    y = top + height * 3 / 4
    right_edge, left_edge = left + width - 8, left + 8
    across = left + width / 4
    cx, cy = left + width / 2, top + height / 2

    def pinch(start, end, ms):
        # The second finger lands 40 ms after the first; then both move, tick by tick.
        return [finger("a", [at(cx - start / 2, cy), down(), pause(40), pause(0), at(cx - end / 2, cy, ms), up()]),
                finger("b", [pause(0), pause(0), at(cx + start / 2, cy), down(), at(cx + end / 2, cy, ms), up()])]

    return [
        ("flick", "page=4", [[finger("a", [at(right_edge, y), down(), at(cx, y, 120), up()])]]),
        ("flick back", "page=4", [[finger("a", [at(left_edge, y), down(), at(cx, y, 120), up()])]]),
        ("0.75 s drag", "page=4", [[finger("a", [at(right_edge, y), down(), at(across, y - 20, 750), up()])]]),
        ("drag after a rest", "page=4", [[finger("a", [at(right_edge, y), down(), pause(300), at(across, y - 20, 500), up()])]]),
        ("tap after a pinch", "page=2", [pinch(120, 360, 300), pinch(360, 60, 300),
                                         [finger("a", [at(right_edge, y), down(), pause(60), up()])]]),
    ]


def main():
    book = sys.argv[1]
    url = "file://" + os.path.abspath(book) + "/book.html#"
    # A desktop Firefox offers touch events only on a touch screen.
    with headless_firefox([("dom.w3c_touch_events.enabled", 1)]) as ff:

        def open_at(fragment):
            ff.call("WebDriver:Navigate", {"url": "about:blank"})
            open_book(ff, url + fragment)
            ff.count_releases()
            ff.script("LeafcastViewer.pause()")
            ff.wait("!LeafcastViewer.state().transitioning")

        open_at("page=4")
        cases = gestures(ff.script("return LeafcastViewer.pageBox()"))
        for name, fragment, groups in cases:
            open_at(fragment)
            widest = 1
            for group in groups:
                # Once the page has seen every finger of the group lifted, what they did has
                # begun.
                lifted = ff.releases() + len(group)
                ff.call("WebDriver:PerformActions", {"actions": group})
                ff.call("WebDriver:ReleaseActions")
                ff.wait(f"window.releasesSeen >= {lifted}")
                ff.wait("!LeafcastViewer.state().transitioning")
                widest = max(widest, ff.script("return LeafcastViewer.state().zoom"))
            shown = ff.script("return LeafcastViewer.state().pagesInView.join(',')")
            zoom = ff.script("return LeafcastViewer.state().zoom")
            print(f"firefox touch: {name}: pages {shown} zoom {zoom} (at most {widest:.1f})")
        return 0


if __name__ == "__main__":
    sys.exit(main())
