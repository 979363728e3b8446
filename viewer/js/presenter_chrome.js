// What the book viewer shows around the book: the message over the stage, the page's title
// and notes, the bar's controls and the bar of the page's time, the attachments, the
// drawer of the side panel, printing and full screen. It shows what the presenter reads
// (presenter.js), told through the bus, and asks the presenter for pages; the presenter
// knows nothing of it.

import {setButtonIcon, setButtonLabel} from './dom.js';
import {Events} from './event_bus.js';
import {fillBookParts, fillPrintPages, focusSlide, markCurrentSlide} from './presenter_view.js';
import {LazyThumbnails} from './thumbnails.js';

// `v`: the parts of the page (presenter_view.js); `reader`: the presenter.
export function PresenterChrome(v, reader, bus, bridge, options) {
  var self = this;
  this.v = v;
  this.reader = reader;
  this.bridge = bridge;
  this.ownsWindow = !!options.ownsWindow;
  this.thumbnails = new LazyThumbnails(v.slides);
  this.bookHasNotes = false;
  this.notesOpen = true;
  this.hostFullscreen = false;
  bus.on(Events.MESSAGE, function(text) { self.showMessage(text); });
  bus.on(Events.BOOK_OPENED, function(book) { self.bookOpened(book); });
  bus.on(Events.PAGE_TEXT, function(index) { self.updatePageText(index); });
  bus.on(Events.READING, function() { self.updateControls(); });
  bus.on(Events.PAGE_TIME, function(dwell) { self.drawProgress(dwell); });
}

PresenterChrome.prototype.showMessage = function(text) {
  this.v.message.textContent = text || '';
  this.v.message.hidden = !text;
};

PresenterChrome.prototype.bookOpened = function(book) {
  var self = this;
  this.bookHasNotes = book.pages.some(function(page) { return !!page.notes.trim(); });
  if (!document.title && book.theme) document.title = book.theme;
  fillBookParts(this.v, book, this.reader.base, this.thumbnails, function(i) {
    // A page chosen in the drawer is read at once: the drawer gives way to it.
    self.toggleSlides(false);
    self.reader.goTo(i);
  });
};

// --- page text and controls ----------------------------------------------------------

PresenterChrome.prototype.updatePageText = function(index) {
  var v = this.v;
  var page = this.reader.book.pages[index];
  v.pageTitle.textContent = page.label;
  v.notes.textContent = page.notes;
  // While the book has notes their place stays, so the pages keep their size from page
  // to page.
  v.notes.hidden = !this.notesOpen || !this.bookHasNotes;
  v.notes.classList.toggle('lcv-empty', !page.notes.trim());
  v.notesButton.hidden = !this.bookHasNotes;
  markCurrentSlide(v, index);
};

PresenterChrome.prototype.updateControls = function() {
  var v = this.v;
  var reader = this.reader;
  var count = reader.pageCount();
  var shown = reader.index >= 0 ? reader.pages.spreadOf(reader.index) : [];
  v.first.disabled = v.prev.disabled = !shown.length || shown[0] <= 0;
  v.next.disabled = !shown.length || shown[shown.length - 1] >= count - 1;
  v.play.disabled = count === 0;
  var pages = shown.length === 2 ? (shown[0] + 1) + '\u2013' + (shown[1] + 1) : String(reader.index + 1);
  v.counter.textContent = count ? pages + ' / ' + count : '0 / 0';
  setButtonLabel(
      v.counter,
      count ?
          (shown.length === 2 ? 'Pages ' + (shown[0] + 1) + ' and ' + (shown[1] + 1) : 'Page ' + (reader.index + 1)) +
              ' of ' + count + '; go to another page' :
          'No pages');
  v.counter.disabled = count < 2;
  if (reader.playing) {
    setButtonIcon(v.play, 'pause');
    setButtonLabel(v.play, 'Pause');
  } else if (reader.atEnd) {
    setButtonIcon(v.play, 'replay');
    setButtonLabel(v.play, 'Play from the beginning');
  } else {
    setButtonIcon(v.play, 'play');
    setButtonLabel(v.play, 'Play');
  }
  var full = this.isFullscreen();
  setButtonIcon(v.fullscreen, full ? 'leaveFullscreen' : 'fullscreen');
  setButtonLabel(v.fullscreen, full ? 'Leave full screen' : 'Full screen');
  v.fullscreen.hidden = !this.bridge.embedded && !fullscreenSupported(v.root);
  v.notesButton.setAttribute('aria-pressed', String(this.notesOpen));
  setButtonLabel(v.notesButton, this.notesOpen ? 'Hide notes' : 'Show notes');
  v.root.classList.toggle('lcv-spread', shown.length === 2);
};

// The bar under the page fills during the page's time (`dwell`, null when none runs).
PresenterChrome.prototype.drawProgress = function(dwell) {
  var fill = this.v.progressFill;
  fill.style.transition = 'none';
  if (!dwell) {
    fill.style.width = '0%';
    return;
  }
  var fraction = dwell.total > 0 ? dwell.elapsed / dwell.total : 1;
  fill.style.width = (fraction * 100).toFixed(2) + '%';
  if (dwell.timer) {
    void fill.offsetWidth;
    fill.style.transition = 'width ' + Math.max(0, dwell.total - dwell.elapsed) + 'ms linear';
    fill.style.width = '100%';
  }
};

PresenterChrome.prototype.toggleNotes = function() {
  this.notesOpen = !this.notesOpen;
  if (this.reader.index >= 0) this.updatePageText(this.reader.index);
  this.updateControls();
};

PresenterChrome.prototype.toggleAttachments = function(open) {
  var panel = this.v.attachPanel;
  open = open === undefined ? panel.hidden : open;
  panel.hidden = !open;
  this.v.attachButton.setAttribute('aria-expanded', String(open));
  if (open) {
    var first = panel.querySelector('a');
    if (first) first.focus({preventScroll: true});
  }
};

// On narrow windows the side panel is a drawer over the page, opened from the bar.
PresenterChrome.prototype.toggleSlides = function(open) {
  var v = this.v;
  var wasOpen = v.root.classList.contains('lcv-side-open');
  open = open === undefined ? !wasOpen : !!open;
  var focusInside = v.side.contains(document.activeElement);
  v.root.classList.toggle('lcv-side-open', open);
  v.slidesButton.setAttribute('aria-expanded', String(open));
  if (open) {
    markCurrentSlide(v, this.reader.index);
    if (!wasOpen && this.drawerOpen()) focusSlide(v, this.reader.index);
  } else if (focusInside && wasOpen && !v.slidesButton.hidden) {
    // The focus leaves the closed drawer for the button that opens it, not for nowhere.
    v.slidesButton.focus({preventScroll: true});
  }
};

PresenterChrome.prototype.drawerOpen = function() {
  return this.v.root.classList.contains('lcv-side-open') && getComputedStyle(this.v.side).position === 'absolute';
};

// --- printing ----------------------------------------------------------------------

// Prints the book's pages (the print style shows them instead of the viewer) once every
// picture has arrived; a browser's own print command gets them as far as they came.
PresenterChrome.prototype.print = function() {
  var reader = this.reader;
  if (!reader.book || !reader.pageCount()) {
    window.print();
    return;
  }
  fillPrintPages(this.v, reader.book, reader.base, function() { window.print(); });
};

PresenterChrome.prototype.beforePrint = function() {
  var reader = this.reader;
  if (reader.book && reader.pageCount()) fillPrintPages(this.v, reader.book, reader.base, null);
};

// --- full screen -------------------------------------------------------------------

function fullscreenSupported(node) {
  var enabled =
      document.fullscreenEnabled !== undefined ? document.fullscreenEnabled : document.webkitFullscreenEnabled;
  return !!(node.requestFullscreen || node.webkitRequestFullscreen) && enabled !== false;
}

function browserFullscreenElement() { return document.fullscreenElement || document.webkitFullscreenElement || null; }

PresenterChrome.prototype.isFullscreen =
    function() { return this.bridge.embedded ? this.hostFullscreen : browserFullscreenElement() === this.v.root; };

// Inside the programs the host window switches to full screen on the command
// "fullscreen"; in a browser the viewer asks for full screen itself.
PresenterChrome.prototype.setFullscreen = function(full) {
  if (this.bridge.embedded) {
    this.hostFullscreen = full;
    this.bridge.fsCommand('fullscreen', full ? 'true' : 'false');
    this.updateControls();
    return;
  }
  var root = this.v.root;
  if (full && !browserFullscreenElement()) {
    var request = root.requestFullscreen || root.webkitRequestFullscreen;
    var result = request.call(root);
    if (result && result.catch) result.catch(function() {});
  } else if (!full && browserFullscreenElement()) {
    var exit = document.exitFullscreen || document.webkitExitFullscreen;
    var done = exit.call(document);
    if (done && done.catch) done.catch(function() {});
  }
};

PresenterChrome.prototype.toggleFullscreen = function() { this.setFullscreen(!this.isFullscreen()); };
