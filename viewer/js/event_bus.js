// The book viewer's parts speak through one bus instead of calling each other: the book
// says a spread has come into view, the address says the reader went back, and the
// presenter decides what that means for the page being read.

function EventBus() {
  this.handlers = {};
}

EventBus.prototype.on = function (name, handler) {
  (this.handlers[name] = this.handlers[name] || []).push(handler);
};

EventBus.prototype.emit = function (name, data) {
  (this.handlers[name] || []).slice().forEach(function (handler) { handler(data); });
};
