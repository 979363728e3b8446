// The stage both viewers draw pages on: two picture layers, one showing the current
// page and one receiving the next, so a transition can run between them.

import { el } from './dom.js';
import { Transition } from './effects.js';

function pictureLayer() {
  var layer = el('div', 'lcv-layer');
  var img = el('img', 'lcv-picture');
  img.alt = '';
  img.draggable = false;
  layer.appendChild(img);
  return { node: layer, img: img };
}

export function setImage(img, href, width, height) {
  if (href) img.src = href; else img.removeAttribute('src');
  if (width > 0 && height > 0) {
    img.width = width;
    img.height = height;
  } else {
    img.removeAttribute('width');
    img.removeAttribute('height');
  }
}

export function PictureStage() {
  var self = this;
  this.node = el('div', 'lcv-stage');
  this.frame = el('div', 'lcv-frame');
  this.layers = [pictureLayer(), pictureLayer()];
  this.frame.appendChild(this.layers[0].node);
  this.frame.appendChild(this.layers[1].node);
  this.node.appendChild(this.frame);
  this.front = 0;
  this.token = 0;
  this.transition = null;
  this.size = { width: 0, height: 0 };
  if (window.ResizeObserver) new ResizeObserver(function () { self.fit(); }).observe(this.node);
  window.addEventListener('resize', function () { self.fit(); });
}

// Calls done once `img` has loaded or failed, at most after `waitMs` (5 s unless given;
// Infinity waits as long as the picture takes).
export function whenImageSettled(img, done, waitMs) {
  if (!img.getAttribute('src') || img.complete) {
    done();
    return;
  }
  var settled = false;
  function finish() {
    if (settled) return;
    settled = true;
    img.removeEventListener('load', finish);
    img.removeEventListener('error', finish);
    done();
  }
  img.addEventListener('load', finish);
  img.addEventListener('error', finish);
  var wait = waitMs === undefined ? 5000 : waitMs;
  if (wait !== Infinity) setTimeout(finish, wait);
}

PictureStage.prototype.busy = function () {
  return !!this.transition;
};

// Ends a running transition at once, with the incoming picture fully shown.
PictureStage.prototype.settle = function () {
  if (this.transition) this.transition.finish();
};

// Brings in a picture with effect `effect` (already resolved; -1 for none) over
// `milliseconds`. `onShown` runs once the picture stands alone; a later change cancels it.
PictureStage.prototype.change = function (picture, effect, milliseconds, onShown) {
  this.settle();
  var self = this;
  var token = ++this.token;
  var outgoing = this.layers[this.front];
  var incoming = this.layers[1 - this.front];
  setImage(incoming.img, picture.href, picture.width, picture.height);
  incoming.img.alt = picture.alt || '';
  whenImageSettled(incoming.img, function () {
    if (token !== self.token) return;
    self.front = 1 - self.front;
    var hadPicture = outgoing.node.classList.contains('lcv-shown');
    incoming.node.classList.add('lcv-shown');
    self.size = { width: picture.width, height: picture.height };
    self.fit();
    var transition = new Transition(effect, milliseconds, incoming.node,
                                     hadPicture ? outgoing.node : null, function () {
      if (token !== self.token) return;
      outgoing.node.classList.remove('lcv-shown');
      self.transition = null;
      if (onShown) onShown();
    });
    if (!transition.done) self.transition = transition;
  });
};

// Fits the picture into the stage keeping its proportions, as large as the stage allows.
PictureStage.prototype.fit = function () {
  var img = this.layers[this.front].img;
  var w = this.size.width > 0 ? this.size.width : img.naturalWidth;
  var h = this.size.height > 0 ? this.size.height : img.naturalHeight;
  var sw = this.node.clientWidth;
  var sh = this.node.clientHeight;
  if (!(w > 0 && h > 0) || !(sw > 0 && sh > 0)) {
    this.frame.style.width = '100%';
    this.frame.style.height = '100%';
    return;
  }
  var scale = Math.min(sw / w, sh / h);
  this.frame.style.width = Math.floor(w * scale) + 'px';
  this.frame.style.height = Math.floor(h * scale) + 'px';
};
