// Plays a book. The reader turns its pages like paper (the flip book); while the book plays
// by itself, each page arrives with its own transition (the effect overlay), stays for its
// time or as long as its narration lasts, and hands over to the next page.
//
// The page being read decides the title, notes and narration. One page in view is that
// page. Of a spread, it is the first page after a turn or a jump, the second once the
// book playing by itself has given the first its time, or the one the reader clicks.
// While the book plays by itself, the second page of a spread arrives with its own
// transition once the first has had its time; until then its side lies blank.
//
// This is the reading state: which page is read, playing and the page's time. What is
// shown around the book (texts, controls, drawer, printing, full screen) is the chrome's
// (presenter_chrome.js), told through the bus: MESSAGE, BOOK_OPENED, PAGE_TEXT, READING
// and PAGE_TIME.

import {BookZoom} from './book_zoom.js';
import {CONFIG_XML, loadConfigText} from './config_loader.js';
import {parseUserConfig} from './config_reader.js';
import {EffectOverlay} from './effect_overlay.js';
import {resolveEffect} from './effects.js';
import {Events} from './event_bus.js';
import {FlipBook, TURN_MILLISECONDS} from './flip_book.js';
import {mediaHref} from './links.js';
import {Narration} from './narration.js';
import {PageAddress} from './page_address.js';

const FADE_MILLISECONDS = 250;
const FADE_EFFECT = 1;

// `parts`: the stage the book lies on, and the narration's audio element and its "Play
// with sound" button.
export function Presenter(parts, base, bridge, bus, options) {
  var self = this;
  this.base = base;
  this.bridge = bridge;
  this.bus = bus;
  this.reducedMotion = !!(window.matchMedia && matchMedia('(prefers-reduced-motion: reduce)').matches);
  this.pages = new FlipBook(parts.stage, this.bus);
  this.overlay = new EffectOverlay(parts.stage);
  this.zoom = new BookZoom(parts.stage, this.pages.node, this.bus);
  this.address = new PageAddress(this.bus, options.ownsWindow);
  this.narration = new Narration(parts.audio, parts.soundButton);
  this.narration.onChange = function() { self.soundChanged(); };
  this.book = null;
  this.index = -1;
  this.turningTo = -1;
  this.playing = false;
  this.playRequested = false;
  this.atEnd = false;
  this.error = '';
  this.timeScale = 1;
  this.showToken = 0;
  this.dwell = null;
  this.lastEffect = -1;
  this.veiled = -1;
  this.addressTurn = -1;
  this.bus.on(Events.SPREAD, function(shown) { self.spreadShown(shown); });
  this.bus.on(Events.LAYOUT, function() { self.layoutChanged(); });
  this.bus.on(Events.ADDRESS_PAGE, function(i) { self.addressChanged(i); });
  this.bus.on(Events.TURN_STATE, function(state) {
    if (state !== 'read') self.unveil();
    self.updateControls();
  });
  this.bus.on(Events.ZOOM, function(zoomed) {
    if (zoomed) self.unveil();
  });
}

Presenter.prototype.load = function() {
  var self = this;
  loadConfigText(this.base, false, function(error, text) {
    if (error) {
      self.fail('This book cannot be opened: its configuration ' + CONFIG_XML + ' could not be read.');
      return;
    }
    var book;
    try {
      book = parseUserConfig(text);
    } catch (e) {
      self.fail('This book cannot be opened. ' + e.message);
      return;
    }
    self.start(book);
  });
};

Presenter.prototype.fail = function(message) {
  this.error = message;
  this.showMessage(message);
  this.updateControls();
};

Presenter.prototype.showMessage = function(text) { this.bus.emit(Events.MESSAGE, text); };

Presenter.prototype.start = function(book) {
  this.book = book;
  this.bus.emit(Events.BOOK_OPENED, book);
  if (book.pages.length === 0) {
    this.showMessage('This book has no pages.');
    this.updateControls();
    return;
  }
  this.showMessage('');
  var asked = this.address.page();
  var first = asked >= 1 && asked <= book.pages.length ? asked - 1 : 0;
  this.index = first;
  this.pages.build(book.pages, this.base, first, {reducedMotion: this.reducedMotion});
  this.playing = !!(book.autoplay || this.playRequested);
  if (this.playing) this.bridge.playingChanged(true);
  this.pageArrived('none');
  this.address.correct(first);
};

Presenter.prototype.pageCount = function() { return this.book ? this.book.pages.length : 0; };

// The chrome shows the title and notes of page `index`...
Presenter.prototype.updatePageText = function(index) { this.bus.emit(Events.PAGE_TEXT, index); };

// ...and its controls follow what is read.
Presenter.prototype.updateControls = function() { this.bus.emit(Events.READING); };

// --- pages -------------------------------------------------------------------------

// Brings page i to the reader: "turn" as a reader turns a leaf (a short fade with reduced
// motion), "effect" with the page's own transition as the book plays by itself, "jump"
// at once.
Presenter.prototype.show = function(i, how) {
  if (i < 0 || i >= this.pageCount()) return;
  this.stopPage();
  var self = this;
  var token = this.showToken;
  if (how === 'turn' && this.reducedMotion) how = 'fade';
  var inView = this.pages.visiblePages().indexOf(i) >= 0 && !this.pages.busy();
  var veiled = this.veiled === i && inView && how === 'effect';
  this.unveil();
  this.turningTo = -1;
  if (how === 'jump' || (inView && how !== 'turn' && !veiled)) {
    this.index = i;
    this.pages.jumpTo(i);
    this.pageArrived(how === 'effect' ? 'replace' : 'push');
    return;
  }
  if (how === 'turn') {
    if (inView) {
      this.index = i;
      this.pageArrived('push');
      return;
    }
    this.turningTo = i;
    this.pages.turnTo(i);
    // Should the library not start the turn (a press came between, or the pictures are
    // late), the page arrives all the same.
    setTimeout(function() {
      if (token === self.showToken && self.turningTo === i && !self.pages.busy()) self.show(i, 'jump');
    }, TURN_MILLISECONDS * 2 + 500);
    this.updateControls();
    return;
  }
  var page = this.book.pages[i];
  var effect = how === 'fade' ? FADE_EFFECT : resolveEffect(page.effect);
  var milliseconds = how === 'fade' ? FADE_MILLISECONDS : page.transitionTime * 1000 * this.timeScale;
  this.lastEffect = effect;
  var to = this.pages.spreadOf(i);
  // A spread the book plays to brings its first page; the second arrives after it.
  var later = how === 'effect' && to.length === 2 && to[0] === i ? to[1] : -1;
  var sides = function(pages, blank) {
    return self.pages.sides(pages).map(function(p) {
      if (p === null) return null;
      return p === blank ? {blank: true} : {href: mediaHref(self.book.pages[p].image, self.base)};
    });
  };
  var box = veiled ? this.pages.sideBox(i) : this.pages.box();
  var from = veiled ? [{blank: true}] : sides(this.pages.visiblePages(), -1);
  this.turningTo = i;
  this.overlay.run(
      box, from, veiled ? sides([i], -1) : sides(to, later), effect, milliseconds,
      function() {
        // The texts change with the picture, not before it.
        if (token !== self.showToken) return;
        self.index = i;
        self.updatePageText(i);
        self.updateControls();
      },
      function() {
        if (token !== self.showToken) return;
        self.turningTo = -1;
        self.index = i;
        self.pages.jumpTo(i);
        if (later >= 0 && self.playing) self.veil(later);
        self.pageArrived(how === 'fade' ? 'push' : 'replace');
      });
  this.updateControls();
};

// The book shows other pages: after a turn the reader made by hand, or one we asked for.
Presenter.prototype.spreadShown = function(shown) {
  if (!this.book) return;
  if (this.turningTo >= 0 && shown.indexOf(this.turningTo) >= 0) {
    this.index = this.turningTo;
    this.turningTo = -1;
    this.stopPage();
    this.pageArrived('push');
  } else if (this.turningTo < 0 && shown.indexOf(this.index) < 0) {
    this.index = shown[0];
    this.stopPage();
    this.pageArrived('push');
  } else {
    this.updateControls();
  }
};

// Hides page i, in view, until the book playing by itself brings it.
Presenter.prototype.veil = function(i) {
  var box = this.pages.sideBox(i);
  if (!box) return;
  this.veiled = i;
  this.overlay.veil(box);
};

Presenter.prototype.unveil = function() {
  this.veiled = -1;
  this.overlay.unveil();
};

// The window changed its size and maybe the book its layout: the page read stays in view.
Presenter.prototype.layoutChanged = function() {
  if (!this.book || this.index < 0) return;
  if (this.veiled >= 0) {
    var veiledBox = this.pages.sideBox(this.veiled);
    if (veiledBox)
      this.overlay.veil(veiledBox);
    else
      this.unveil();
  }
  if (this.pages.visiblePages().indexOf(this.index) < 0 && !this.pages.busy() && this.turningTo < 0) {
    this.pages.jumpTo(this.index);
  }
  if (this.overlay.busy()) this.overlay.place(this.pages.box());
  this.updateControls();
};

// Stops whatever belongs to the page on screen: its transition, its timer, its sound.
Presenter.prototype.stopPage = function() {
  this.showToken++;
  this.zoom.reset();
  this.overlay.settle();
  this.clearDwell();
  this.narration.stop();
};

// Page `index` is in view: its texts, its place in the address ("push" a page the reader
// chose, "replace" one the book played to, "none" on opening), its time and sound.
Presenter.prototype.pageArrived = function(history) {
  var page = this.book.pages[this.index];
  this.atEnd = false;
  this.updatePageText(this.index);
  this.updateControls();
  if (history !== 'none' && this.addressTurn !== this.index) this.address.record(this.index, history === 'push');
  this.addressTurn = -1;
  this.narration.set(mediaHref(page.sound.path, this.base));
  this.dwell =
      {total: Math.max(0, page.sound.time) * 1000 * this.timeScale, elapsed: 0, done: false, timer: 0, startedAt: 0};
  if (this.playing)
    this.resumePage();
  else
    this.drawProgress();
};

Presenter.prototype.resumePage = function() {
  var dwell = this.dwell;
  if (!dwell) return;
  this.startDwell();
  this.narration.play();
  if (dwell.done) this.maybeAdvance();
};

Presenter.prototype.startDwell = function() {
  var self = this;
  var dwell = this.dwell;
  if (!dwell || dwell.done || dwell.timer) return;
  dwell.startedAt = performance.now();
  dwell.timer = setTimeout(function() {
    dwell.done = true;
    dwell.elapsed = dwell.total;
    dwell.timer = 0;
    self.maybeAdvance();
  }, Math.max(0, dwell.total - dwell.elapsed));
  this.drawProgress();
};

Presenter.prototype.pausePage = function() {
  this.stopDwellTimer();
  this.narration.pause();
  this.drawProgress();
};

Presenter.prototype.stopDwellTimer = function() {
  var dwell = this.dwell;
  if (dwell && dwell.timer) {
    clearTimeout(dwell.timer);
    dwell.timer = 0;
    dwell.elapsed = Math.min(dwell.total, dwell.elapsed + performance.now() - dwell.startedAt);
  }
};

Presenter.prototype.clearDwell = function() {
  if (this.dwell && this.dwell.timer) clearTimeout(this.dwell.timer);
  this.dwell = null;
  this.drawProgress();
};

// A refused narration does not cut its page short: the page stays at least as long as
// the narration would have played.
Presenter.prototype.soundChanged = function() {
  var dwell = this.dwell;
  if (dwell && this.narration.refused()) {
    var full = this.narration.length() * this.timeScale;
    if (full > dwell.total) {
      var running = !!dwell.timer;
      this.stopDwellTimer();
      dwell.total = full;
      dwell.done = dwell.elapsed >= full;
      if (running) this.startDwell();
    }
  }
  this.maybeAdvance();
};

Presenter.prototype.maybeAdvance = function() {
  if (!this.playing || !this.dwell || !this.dwell.done) return;
  if (this.narration.pending() || this.narration.refused()) return;
  if (this.index < this.pageCount() - 1) {
    this.show(this.index + 1, 'effect');
  } else {
    this.atEnd = true;
    this.setPlaying(false);
  }
};

// The page's time started, stopped or ended: the chrome's bar under the page follows it.
Presenter.prototype.drawProgress = function() { this.bus.emit(Events.PAGE_TIME, this.dwell); };

// --- playing -----------------------------------------------------------------------

Presenter.prototype.setPlaying = function(playing) {
  playing = !!playing;
  if (playing === this.playing) {
    this.updateControls();
    return;
  }
  this.playing = playing;
  // A reader who stops the book sees every page in view.
  if (!playing) this.unveil();
  if (playing)
    this.resumePage();
  else
    this.pausePage();
  this.updateControls();
  this.bridge.playingChanged(playing);
};

Presenter.prototype.togglePlay = function() {
  if (!this.pageCount()) return;
  if (this.playing) {
    this.setPlaying(false);
  } else if (this.atEnd) {
    this.show(0, 'jump');
    this.setPlaying(true);
  } else {
    this.setPlaying(true);
  }
};

// The reader asks for page i (slide list, page number, Home and End, the address).
Presenter.prototype.goTo = function(i) {
  if (!this.book) return;
  i = Math.max(0, Math.min(this.pageCount() - 1, i));
  if (i === this.index && this.turningTo < 0) return;
  this.show(i, 'turn');
};

// The address names page i (-1: no page at all): a page of the book is turned to, anything
// else leaves the book where it is and the address is put right.
Presenter.prototype.addressChanged = function(i) {
  if (!this.book || this.index < 0) return;
  if (i === this.index && this.turningTo < 0) {
    this.address.correct(i);
  } else if (i >= 0 && i < this.pageCount()) {
    // The page arrives at the address that named it: nothing to write (the bare address
    // of the first page stays bare, and no entry is added on the way back).
    this.addressTurn = i;
    this.goTo(i);
  } else {
    this.address.correct(this.pageComing());
  }
};

// The reader picks one of the two pages in view as the one read.
Presenter.prototype.choosePage = function(i) {
  if (i === null || i === this.index || this.turningTo >= 0) return;
  this.show(i, 'turn');
};

// Next and previous turn a leaf: in a spread to the first page of the next or previous one.
// Pressed while pages are on their way, they count from the page coming.
Presenter.prototype.next = function() {
  var shown = this.pages.spreadOf(this.pageComing());
  var target = shown[shown.length - 1] + 1;
  if (this.index >= 0 && target < this.pageCount()) this.show(target, 'turn');
};

Presenter.prototype.previous = function() {
  var shown = this.pages.spreadOf(this.pageComing());
  if (this.index < 0 || shown[0] === 0) return;
  this.show(this.pages.spreadOf(shown[0] - 1)[0], 'turn');
};

Presenter.prototype.pageComing = function() { return this.turningTo >= 0 ? this.turningTo : this.index; };

// What the book playing by itself does when a page's time is over.
Presenter.prototype.advance = function() {
  if (this.index < this.pageCount() - 1) this.show(this.index + 1, 'effect');
};

// Whether pages are on their way: a turn, a transition or a leaf in the reader's hand.
Presenter.prototype.transitioning =
    function() { return this.turningTo >= 0 || this.overlay.busy() || this.pages.busy(); };

// What is read, for the host and tests (the chrome adds whether the book is full screen).
Presenter.prototype.state = function() {
  return {
    ready: !!this.book,
    error: this.error,
    page: this.index + 1,
    pageCount: this.pageCount(),
    pagesInView: this.pages.visiblePages().map(function(i) { return i + 1; }),
    spread: this.pages.isSpread(),
    playing: this.playing,
    transitioning: this.transitioning(),
    effect: this.lastEffect,
    atEnd: this.atEnd,
    soundRefused: this.narration.refused(),
    zoom: this.zoom.scale,
    picturesLoaded: this.pages.pictures ? this.pages.pictures.loadedCount() : 0
  };
};
