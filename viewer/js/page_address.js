// The page being read lives in the address ("#page=12") when the viewer has its document
// to itself, in the browser window or in a frame of someone else's page: opening that
// address opens that page and the back button walks back through the pages read. The
// fragment names no element of the page, so writing it scrolls nothing, not even a host
// around the frame. Inside someone else's own document (the embed code) the address is
// the host's, which may use its fragment for its own anchors, and is left alone.

var PAGE_FRAGMENT = /^#page=(\d{1,7})$/;

function PageAddress(bus, enabled) {
  this.bus = bus;
  this.enabled = enabled;
  var self = this;
  if (enabled) {
    var follow = function () {
      var page = self.page();
      if (page > 0) bus.emit('addresspage', page - 1);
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
  try {
    if (ownEntry) history.pushState(null, '', fragment);
    else history.replaceState(null, '', fragment);
  } catch (e) {
    // Some browsers refuse the history of a page opened from disk; the fragment alone
    // still marks the page.
    if (ownEntry) location.hash = fragment; else location.replace(fragment);
  }
};
