// The page being read lives in the address ("#page=12") when the viewer has its document
// to itself, in the browser window or in a frame of someone else's page: opening that
// address opens that page and the back button walks back through the pages read. The
// fragment names no element of the page, so writing it scrolls nothing, not even a host
// around the frame. Inside someone else's own document (the embed code) the address is
// the host's, which may use its fragment for its own anchors, and is left alone.
//
// In a frame the browser keeps one history for the frame and the page around it: a page
// read there replaces the frame's entry, so the host's back button leaves the host in one
// step instead of walking the book's pages first.

import { Events } from './event_bus.js';

const PAGE_FRAGMENT = /^#page=(\d{1,7})$/;

function inFrame() {
  try {
    return window.self !== window.top;
  } catch (e) {
    return true;
  }
}

export function PageAddress(bus, enabled) {
  this.bus = bus;
  this.enabled = enabled;
  this.framed = enabled && inFrame();
  var self = this;
  if (enabled) {
    // The address changed under the book (typed, or back and forward): the page it names,
    // -1 for a fragment that names none; the bare address is the book's first page.
    var follow = function () {
      bus.emit(Events.ADDRESS_PAGE, location.hash ? self.page() - 1 : 0);
    };
    window.addEventListener('hashchange', follow);
    window.addEventListener('popstate', follow);
  }
}

// The page number (from 1) the address names, or 0.
PageAddress.prototype.page = function () {
  if (!this.enabled) return 0;
  var match = PAGE_FRAGMENT.exec(location.hash);
  return match ? parseInt(match[1], 10) : 0;
};

// Writes the page (from 0) into the address; a page the reader chose gets an entry of
// its own in the history, a page the book turned to by itself replaces the last one.
PageAddress.prototype.record = function (index, ownEntry) {
  if (!this.enabled) return;
  var fragment = '#page=' + (index + 1);
  if (location.hash === fragment) return;
  if (this.framed) ownEntry = false;
  try {
    if (ownEntry) history.pushState(null, '', fragment);
    else history.replaceState(null, '', fragment);
  } catch (e) {
    // Some browsers refuse the history of a page opened from disk; the fragment alone
    // still marks the page.
    if (ownEntry) location.hash = fragment; else location.replace(fragment);
  }
};

// A fragment that names no page of the book (or another one than the page shown, as a
// number past the end) gives way to the page shown; a bare address stays bare.
PageAddress.prototype.correct = function (index) {
  if (this.enabled && location.hash) this.record(index, false);
};
