// The book on the stage: one leaf per page, turned by the page-turn library (drag, edge
// click, swipe and the animated turns). Wrapped here because the library on its own
//  - sizes the book by width only, so a wide, low window would cut the pages off: the
//    book is given the stage's full size and picks spread or single page itself;
//  - loads every picture at once: leaves get their picture only near the page read;
//  - turns on a click anywhere on a page: only presses near a page's outer edge reach it,
//    so the middle of a page stays free for choosing it and for zoom;
//  - would go on folding a page under a finger that a pinch (the zoom's) took over: the
//    pinch lays the page back;
//  - would go on turning a leaf of the old layout over the new one when the window
//    changes between facing pages and one page in the middle of a turn: the turn ends
//    first (endTurn).
// What had to change inside the library (drawing only while something moves, flat curls
// and shadows, blank backs, a single page turning past its middle, fingers followed from
// their first move) is carried as edits of its script: viewer/patches/. Turns are shaded
// with the library's own shadows.
// The book reports through the bus: Events.SPREAD (the pages now in view), LAYOUT and
// TURN_STATE.

import { PageFlip as FlipLibrary } from 'page-flip';
import { el } from './dom.js';
import { Events } from './event_bus.js';
import { mediaHref } from './links.js';
import { PagePictures } from './page_pictures.js';

export const TURN_MILLISECONDS = 700;
// A press this close to a page's outer edge (part of the page width) turns the page.
const EDGE_PART = 0.22;
const SPREAD_MIN_WIDTH = 600;
// A turn to a far page riffles through the last few leaves before it, quickly.
const RIFFLE_LEAVES = 3;
const RIFFLE_LEAF_MILLISECONDS = 300;

export function FlipBook(stage, bus) {
  this.stage = stage;
  this.bus = bus;
  this.node = el('div', 'lcv-book');
  stage.appendChild(this.node);
  this.lib = null;
  this.count = 0;
  this.pageRatio = 4 / 3;
  this.portraitPages = false;
  this.pictures = null;
  this.riffle = null;
  // A turn asked for whose pictures are still on their way: { to: the page it ends on }.
  this.waiting = null;
}

FlipBook.prototype.build = function (pages, base, start, options) {
  var self = this;
  this.count = pages.length;
  var first = pages[0] || {};
  var width = first.width > 0 ? first.width : 960;
  var height = first.height > 0 ? first.height : 720;
  this.pageRatio = width / height;
  this.portraitPages = height > width * 1.05;
  var images = [];
  var canvases = PagePictures.drawsInCanvases() ? [] : null;
  var leaves = pages.map(function (page, i) {
    var leaf = el('div', 'lcv-leaf');
    var img = el('img', 'lcv-leaf-picture');
    img.alt = page.label;
    img.draggable = false;
    img.decoding = 'async';
    leaf.appendChild(img);
    if (canvases) {
      // The image only loads the picture; the canvas shows it.
      img.classList.add('lcv-leaf-source');
      var canvas = el('canvas', 'lcv-leaf-picture');
      canvas.width = 0;
      canvas.height = 0;
      canvas.setAttribute('role', 'img');
      canvas.setAttribute('aria-label', page.label);
      leaf.appendChild(canvas);
      canvases.push(canvas);
    }
    leaf.setAttribute('data-page', String(i + 1));
    images.push(img);
    return leaf;
  });
  this.pictures = new PagePictures(images, pages.map(function (page) { return mediaHref(page.image, base); }), canvases);
  this.pictures.focus(start, 1);
  var lib = new FlipLibrary(this.node, {
    width: width, height: height, size: 'stretch',
    minWidth: this.minWidthFor(this.node.clientWidth, this.node.clientHeight), maxWidth: 100000, minHeight: 1, maxHeight: 100000,
    showCover: true, usePortrait: true, autoSize: true, startPage: start,
    flippingTime: TURN_MILLISECONDS, maxShadowOpacity: 0.5, mobileScrollSupport: true, drawShadow: true,
    useMouseEvents: !options.reducedMotion, showPageCorners: !options.reducedMotion
  });
  this.lib = lib;
  // A spread shown at the end of a turn is news; one shown because the layout changed or
  // because the viewer jumped is not (the viewer keeps its page itself).
  lib.on('flip', function () {
    var shown = self.visiblePages();
    if (!self.riffle) self.pictures.focus(shown[0], self.drawReach());
    if (lib.getState() !== 'read') self.bus.emit(Events.SPREAD, shown);
  });
  lib.on('changeState', function (event) {
    // The library finishes a turn after reporting it: the next leaf waits for that.
    if (event.data === 'read' && self.riffle) setTimeout(function () { self.riffleOn(); }, 0);
    self.bus.emit(Events.TURN_STATE, event.data);
  });
  this.guardPresses();
  // A second finger makes the touch a pinch (the zoom's): the page a first finger began
  // to fold lies back, and the touch's end is no turn.
  this.bus.on(Events.PINCH, function () { lib.getUI().cancelTouch(); });
  lib.loadFromHTML(leaves);
  if (window.ResizeObserver) new ResizeObserver(function () { self.fit(); }).observe(this.stage);
  window.addEventListener('resize', function () { self.fit(); });
  this.fit();
};

// Presses in the middle of a page are kept from the library (it would turn the page);
// the viewer reads them itself as a choice of page.
FlipBook.prototype.guardPresses = function () {
  var self = this;
  this.node.addEventListener('mousedown', function (event) {
    var hit = self.hitTest(event.clientX, event.clientY);
    if (!hit || hit.zone === 'inner') event.stopPropagation();
  }, true);
};

FlipBook.prototype.isSpread = function () {
  return !!this.lib && this.lib.getOrientation() === 'landscape';
};

FlipBook.prototype.busy = function () {
  return !!this.lib && (this.lib.getState() !== 'read' || !!this.riffle);
};

// The pages in view when page i is shown.
FlipBook.prototype.spreadOf = function (i) {
  if (!this.isSpread()) return [i];
  if (i === 0) return [0];
  var left = i % 2 === 1 ? i : i - 1;
  return left + 1 < this.count ? [left, left + 1] : [left];
};

FlipBook.prototype.visiblePages = function () {
  return this.lib ? this.spreadOf(this.lib.getCurrentPageIndex()) : [];
};

// Where the pages of a spread lie, left to right (null for an empty side).
FlipBook.prototype.sides = function (pages) {
  if (!this.isSpread()) return [pages[0]];
  if (pages.length === 2) return pages;
  return pages[0] === this.count - 1 ? [pages[0], null] : [null, pages[0]];
};

// The box of the pages in view, in the stage's pixels.
FlipBook.prototype.box = function () {
  var rect = this.lib.getBoundsRect();
  var block = this.lib.getUI().getDistElement().getBoundingClientRect();
  var stage = this.stage.getBoundingClientRect();
  var spread = this.isSpread();
  var left = block.left - stage.left + rect.left + (spread ? 0 : rect.pageWidth);
  return { left: left, top: block.top - stage.top + rect.top,
           width: spread ? rect.width : rect.pageWidth, height: rect.height };
};

// The box of page i if it is in view, in the stage's pixels.
FlipBook.prototype.sideBox = function (i) {
  var sides = this.sides(this.visiblePages());
  var at = sides.indexOf(i);
  if (at < 0) return null;
  var box = this.box();
  var width = box.width / sides.length;
  return { left: box.left + at * width, top: box.top, width: width, height: box.height };
};

// Which page lies under a point of the window, and whether the point is near the page's
// outer edge ("next" or "previous") or in its middle ("inner").
FlipBook.prototype.hitTest = function (clientX, clientY) {
  if (!this.lib) return null;
  var box = this.box();
  var stage = this.stage.getBoundingClientRect();
  var x = clientX - stage.left - box.left;
  var y = clientY - stage.top - box.top;
  if (x < 0 || y < 0 || x > box.width || y > box.height) return null;
  var sides = this.sides(this.visiblePages());
  var pageWidth = box.width / sides.length;
  var side = Math.min(sides.length - 1, Math.floor(x / pageWidth));
  var within = x - side * pageWidth;
  var zone = 'inner';
  if (within > pageWidth * (1 - EDGE_PART) && side === sides.length - 1) zone = 'next';
  else if (within < pageWidth * EDGE_PART && side === 0) zone = 'previous';
  return { page: sides[side], zone: zone };
};

// The library shows one page whenever its block is narrower than twice minWidth.
FlipBook.prototype.minWidthFor = function (w, h) {
  var single = Math.min(w / this.pageRatio, h);
  var double = Math.min(w / (2 * this.pageRatio), h);
  var spread = this.portraitPages && w >= SPREAD_MIN_WIDTH && double >= 0.75 * single;
  return spread ? 1 : Math.max(1, w);
};

// Sizes the book to the stage: facing pages when the pages are upright and two of them
// side by side are not much smaller than one alone; else one page at a time. A turn under
// way when that changes ends before the pages are laid out anew.
FlipBook.prototype.fit = function () {
  if (!this.lib) return;
  var w = this.node.clientWidth;
  var h = this.node.clientHeight;
  if (!(w > 0 && h > 0)) return;
  var minWidth = this.minWidthFor(w, h);
  var spread = this.lib.getRender().getBlockWidth() >= minWidth * 2;
  if (spread !== this.isSpread()) this.endTurn();
  this.lib.getSettings().minWidth = minWidth;
  this.lib.update();
  // Facing pages or one page at a time: the pages a turn shows may have changed.
  if (!this.riffle) this.pictures.focus(this.visiblePages()[0], this.drawReach());
  this.bus.emit(Events.LAYOUT);
};

// How far from the page read the pictures are drawn: the pages a turn either way shows,
// which for facing pages reach the next spread's far page.
FlipBook.prototype.drawReach = function () {
  return this.isSpread() ? 3 : 1;
};

// Ends a turn under way at once, the way it was going: a leaf let go comes down where it
// was headed, a leaf still held by a finger or the pointer lies back, a riffle or a turn
// still waiting for its pictures lands on its last page. The pages then in view are news,
// as at the end of any turn.
FlipBook.prototype.endTurn = function () {
  var lib = this.lib;
  var to = this.riffle ? this.riffle.stops[this.riffle.stops.length - 1] : this.waiting ? this.waiting.to : -1;
  if (!this.busy() && to < 0) return;
  this.waiting = null;
  this.endRiffle();
  var state = lib.getState();
  if (state === 'user_fold' || state === 'fold_corner') {
    lib.getUI().cancelTouch();
    lib.userStop({ x: 0, y: 0 }, true);
    lib.getFlipController().stopMove(-1);
  }
  lib.getRender().finishAnimation();
  if (to >= 0 && this.visiblePages().indexOf(to) < 0) lib.turnToPage(to);
  this.bus.emit(Events.SPREAD, this.visiblePages());
};

// Shows page i at once, without a turn.
FlipBook.prototype.jumpTo = function (i) {
  if (!this.lib) return;
  this.waiting = null;
  this.endRiffle();
  this.pictures.focus(i, this.drawReach());
  this.lib.getRender().finishAnimation();
  this.lib.turnToPage(i);
};

// Turns the leaves over to page i, as a reader would: one leaf to a neighbouring spread,
// the last few leaves before a far one.
FlipBook.prototype.turnTo = function (i) {
  if (!this.lib || this.visiblePages().indexOf(i) >= 0) return;
  this.endRiffle();
  this.pictures.focus(i, this.drawReach());
  if (this.busy()) this.lib.getRender().finishAnimation();
  var current = this.lib.getCurrentPageIndex();
  var stops = this.leavesTo(current, i);
  var self = this;
  var riffle = stops.length > 1 ? { stops: stops, time: this.lib.getSettings().flippingTime } : null;
  var pages = [];
  stops.forEach(function (stop, n) {
    pages = pages.concat(self.spreadOf(stop));
    // The spread a riffle starts from shows too.
    if (n === 0 && riffle) pages = pages.concat(self.spreadOf(self.beside(stop, stop > current ? -1 : 1)));
  });
  this.riffle = riffle;
  var waiting = { to: stops[stops.length - 1] };
  this.waiting = waiting;
  this.pictures.load(pages);
  // The turn should find the pictures of every page it shows ready.
  this.pictures.whenReady(pages, function () {
    if (self.waiting !== waiting || self.lib.getCurrentPageIndex() !== current) return;
    self.waiting = null;
    if (riffle) self.lib.getSettings().flippingTime = RIFFLE_LEAF_MILLISECONDS;
    self.flipTo(stops[0]);
  });
};

// The first page of the spread next to page i's, forward (1) or back (-1); -1 if none.
FlipBook.prototype.beside = function (i, direction) {
  var spread = this.spreadOf(i);
  var next = direction > 0 ? spread[spread.length - 1] + 1 : spread[0] - 1;
  return next >= 0 && next < this.count ? this.spreadOf(next)[0] : -1;
};

// The spreads a turn from page `from` to page `to` ends on, leaf by leaf (their first
// pages): the last RIFFLE_LEAVES at most; those before are passed over at once.
FlipBook.prototype.leavesTo = function (from, to) {
  var direction = to > from ? 1 : -1;
  var here = this.spreadOf(from)[0];
  var stops = [this.spreadOf(to)[0]];
  while (stops.length < RIFFLE_LEAVES) {
    var before = this.beside(stops[0], -direction);
    if (before < 0 || (before - here) * direction <= 0) break;
    stops.unshift(before);
  }
  return stops;
};

// A riffle's leaf has come down: the next one turns, or the riffle is over.
FlipBook.prototype.riffleOn = function () {
  var riffle = this.riffle;
  if (!riffle || this.lib.getState() !== 'read') return;
  var shown = this.visiblePages();
  var at = riffle.stops.indexOf(this.spreadOf(shown[0])[0]);
  if (at < 0 || at === riffle.stops.length - 1) {
    this.endRiffle();
    this.pictures.focus(shown[0], this.drawReach());
    return;
  }
  this.flipTo(riffle.stops[at + 1]);
};

// The library may decline a turn (a press came between): no riffle then waits for it.
FlipBook.prototype.flipTo = function (i) {
  this.lib.flip(i, 'bottom');
  if (this.lib.getState() === 'read') this.endRiffle();
};

FlipBook.prototype.endRiffle = function () {
  if (!this.riffle) return;
  this.lib.getSettings().flippingTime = this.riffle.time;
  this.riffle = null;
};
