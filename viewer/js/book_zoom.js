// Zoom into the pages: a double click (or double tap), a pinch or Ctrl with the wheel
// zooms in around the pointer, a drag then moves the pages about; Escape, a double click
// or pinching back out returns. While zoomed, presses go to the zoom and not to the page
// turn, so moving about never turns a page.

import { Events } from './event_bus.js';

const ZOOM_MAX = 4;
const ZOOM_STEP = 2.5;

export function BookZoom(stage, target, bus) {
  this.stage = stage;
  this.target = target;
  this.bus = bus;
  this.scale = 1;
  this.x = 0;
  this.y = 0;
  this.drag = null;
  this.pinch = null;
  this.bind();
}

BookZoom.prototype.zoomed = function () {
  return this.scale > 1.001;
};

BookZoom.prototype.local = function (clientX, clientY) {
  var r = this.stage.getBoundingClientRect();
  return { x: clientX - r.left, y: clientY - r.top };
};

// Scales to `scale` keeping the point `at` (stage pixels) where it is.
BookZoom.prototype.zoomTo = function (scale, at) {
  scale = Math.max(1, Math.min(ZOOM_MAX, scale));
  var contentX = (at.x - this.x) / this.scale;
  var contentY = (at.y - this.y) / this.scale;
  this.scale = scale;
  this.x = at.x - contentX * scale;
  this.y = at.y - contentY * scale;
  this.apply();
};

BookZoom.prototype.reset = function () {
  if (!this.zoomed() && !this.x && !this.y) return;
  this.scale = 1;
  this.x = this.y = 0;
  this.apply();
};

BookZoom.prototype.panBy = function (dx, dy) {
  this.x += dx;
  this.y += dy;
  this.apply();
};

// The pages never leave a gap at the stage's edges while zoomed.
BookZoom.prototype.apply = function () {
  var w = this.stage.clientWidth;
  var h = this.stage.clientHeight;
  if (this.scale <= 1.001) {
    this.scale = 1;
    this.x = this.y = 0;
  } else {
    this.x = Math.min(0, Math.max(w - w * this.scale, this.x));
    this.y = Math.min(0, Math.max(h - h * this.scale, this.y));
  }
  var zoomed = this.zoomed();
  this.target.style.transformOrigin = '0 0';
  this.target.style.transform = zoomed ? 'translate(' + this.x + 'px, ' + this.y + 'px) scale(' + this.scale + ')' : '';
  this.stage.classList.toggle('lcv-zoomed', zoomed);
  this.bus.emit(Events.ZOOM, zoomed);
};

BookZoom.prototype.bind = function () {
  var self = this;
  var stage = this.stage;
  stage.addEventListener('dblclick', function (event) {
    event.preventDefault();
    if (self.zoomed()) self.reset();
    else self.zoomTo(ZOOM_STEP, self.local(event.clientX, event.clientY));
  });
  stage.addEventListener('wheel', function (event) {
    if (!event.ctrlKey) return;
    event.preventDefault();
    self.zoomTo(self.scale * Math.exp(-event.deltaY * 0.002), self.local(event.clientX, event.clientY));
  }, { passive: false });
  // Presses and moves while zoomed are the zoom's: they are caught on their way down,
  // before the page turn sees them.
  function mine(event) {
    return self.zoomed() || self.pinch || (event.touches && event.touches.length > 1);
  }
  window.addEventListener('mousedown', function (event) {
    if (!self.zoomed() || !stage.contains(event.target)) return;
    event.stopPropagation();
    event.preventDefault();
    self.drag = { x: event.clientX, y: event.clientY };
  }, true);
  window.addEventListener('mousemove', function (event) {
    if (!self.zoomed()) return;
    event.stopPropagation();
    if (!self.drag) return;
    self.panBy(event.clientX - self.drag.x, event.clientY - self.drag.y);
    self.drag = { x: event.clientX, y: event.clientY };
  }, true);
  window.addEventListener('mouseup', function (event) {
    if (!self.drag) return;
    event.stopPropagation();
    self.drag = null;
  }, true);
  window.addEventListener('touchstart', function (event) {
    if (!stage.contains(event.target) || !mine(event)) return;
    event.stopPropagation();
    var t = event.touches;
    if (t.length > 1) {
      var at = self.local((t[0].clientX + t[1].clientX) / 2, (t[0].clientY + t[1].clientY) / 2);
      self.pinch = { distance: touchDistance(t), scale: self.scale, at: at };
      self.drag = null;
      self.bus.emit(Events.PINCH);
    } else {
      self.drag = { x: t[0].clientX, y: t[0].clientY };
    }
  }, true);
  window.addEventListener('touchmove', function (event) {
    if (!mine(event) || (!self.pinch && !self.drag)) return;
    event.stopPropagation();
    if (event.cancelable) event.preventDefault();
    var t = event.touches;
    if (self.pinch && t.length > 1) {
      self.zoomTo(self.pinch.scale * touchDistance(t) / self.pinch.distance, self.pinch.at);
    } else if (self.drag && t.length === 1) {
      self.panBy(t[0].clientX - self.drag.x, t[0].clientY - self.drag.y);
      self.drag = { x: t[0].clientX, y: t[0].clientY };
    }
  }, { capture: true, passive: false });
  window.addEventListener('touchend', function (event) {
    if (!self.pinch && !self.drag) return;
    event.stopPropagation();
    if (event.touches.length === 0) {
      self.pinch = null;
      self.drag = null;
    }
  }, true);
};

function touchDistance(touches) {
  var dx = touches[0].clientX - touches[1].clientX;
  var dy = touches[0].clientY - touches[1].clientY;
  return Math.max(1, Math.sqrt(dx * dx + dy * dy));
}
