// The book viewer's parts speak through one bus instead of calling each other: the book
// says a spread has come into view, the address says the reader went back, and the
// presenter decides what that means for the page being read and tells its chrome what to
// show.

// Every event of the bus, with who sends it and what it carries. The bus refuses a name
// not listed here, so a misspelt event fails where it is sent or awaited instead of never
// arriving.
export const Events = Object.freeze({
  // The book (flip_book.js): the pages now in view (indices from 0), after a turn.
  SPREAD: 'spread',
  // The book: it was laid out anew (the stage changed its size; maybe spread or single page).
  LAYOUT: 'layout',
  // The book: the page-turn library's state ("read", "flipping", "user_fold", "fold_corner").
  TURN_STATE: 'turnstate',
  // The zoom (book_zoom.js): zoomed in (true) or back at the whole page (false).
  ZOOM: 'zoom',
  // The zoom: a second finger made the touch a pinch; the book lays back the page it folded.
  PINCH: 'pinch',
  // The address (page_address.js): the page (from 0) it names now, -1 for none.
  ADDRESS_PAGE: 'addresspage',
  // The presenter (presenter.js) to its chrome: a message over the stage ('' for none).
  MESSAGE: 'message',
  // The presenter: the book it opened (the configuration as config_reader.js reads it).
  BOOK_OPENED: 'bookopened',
  // The presenter: the page (from 0) whose title and notes are shown now.
  PAGE_TEXT: 'pagetext',
  // The presenter: what it reads changed (page, playing, transitions): the controls follow.
  READING: 'reading',
  // The presenter: the page's time started, stopped or ended: its time (a dwell object:
  // total and elapsed milliseconds, timer while running) or null.
  PAGE_TIME: 'pagetime'
});

const KNOWN_EVENTS = new Set(Object.keys(Events).map(function(key) { return Events[key]; }));

function checkEvent(name) {
  if (!KNOWN_EVENTS.has(name)) throw new Error('The viewer has no event "' + name + '"');
}

export function EventBus() { this.handlers = {}; }

EventBus.prototype.on = function(name, handler) {
  checkEvent(name);
  (this.handlers[name] = this.handlers[name] || []).push(handler);
};

EventBus.prototype.emit = function(name, data) {
  checkEvent(name);
  (this.handlers[name] || []).slice().forEach(function(handler) { handler(data); });
};
