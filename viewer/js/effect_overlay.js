// While the book plays by itself each page arrives with its own transition, as the
// author chose it. The overlay lies over the pages in view: its lower layer shows them as
// they are, its upper layer the pages to come, and the transition runs between the two;
// then the book shows the new pages itself and the overlay goes away.
// In a spread the second page has a transition of its own: until it arrives, a blank leaf
// (the veil) hides it where the book already shows it.

import { clearChildren, el } from './dom.js';
import { clearEffectStyles, Transition } from './effects.js';
import { whenImageSettled } from './picture_stage.js';

export function EffectOverlay(stage) {
  this.node = el('div', 'lcv-overlay');
  this.node.hidden = true;
  this.layers = [el('div', 'lcv-layer lcv-overlay-layer'), el('div', 'lcv-layer lcv-overlay-layer')];
  this.node.appendChild(this.layers[0]);
  this.node.appendChild(this.layers[1]);
  stage.appendChild(this.node);
  this.veilNode = el('div', 'lcv-overlay lcv-veil');
  this.veilNode.hidden = true;
  stage.appendChild(this.veilNode);
  this.transition = null;
  this.token = 0;
}

function fillOverlayLayer(layer, sides) {
  clearChildren(layer);
  sides.forEach(function (side) {
    var slot = el('div', 'lcv-overlay-side');
    if (side && side.blank) slot.classList.add('lcv-blank');
    if (side && side.href) {
      var img = el('img', 'lcv-picture');
      img.alt = '';
      img.draggable = false;
      img.src = side.href;
      slot.appendChild(img);
    }
    layer.appendChild(slot);
  });
}

EffectOverlay.prototype.busy = function () {
  return !this.node.hidden;
};

// Runs `effect` over `milliseconds` from the pictures `from` to `to` (each a list of
// {href}, {blank: true} for a page not yet brought, or null, left to right) inside `box`. `onStart` runs when the new pictures are
// ready and the change begins, `onDone` when it has ended; a later run or settle()
// ends this one at once.
EffectOverlay.prototype.run = function (box, from, to, effect, milliseconds, onStart, onDone) {
  this.settle();
  var self = this;
  var token = ++this.token;
  var outgoing = this.layers[0];
  var incoming = this.layers[1];
  fillOverlayLayer(outgoing, from);
  fillOverlayLayer(incoming, to);
  [outgoing, incoming].forEach(function (layer) {
    clearEffectStyles(layer);
    layer.classList.add('lcv-shown');
  });
  this.place(box);
  this.node.hidden = false;
  var pictures = Array.prototype.slice.call(incoming.querySelectorAll('img'));
  var waiting = pictures.length + 1;
  function ready() {
    waiting -= 1;
    if (waiting > 0 || token !== self.token) return;
    if (onStart) onStart();
    var transition = new Transition(effect, milliseconds, incoming, outgoing, function () {
      if (token !== self.token) return;
      self.transition = null;
      self.node.hidden = true;
      if (onDone) onDone();
    });
    if (!transition.done) self.transition = transition;
  }
  pictures.forEach(function (img) { whenImageSettled(img, ready); });
  ready();
};

// Follows the pages when the window changes size during a change.
EffectOverlay.prototype.place = function (box) {
  placeOverlayNode(this.node, box);
};

EffectOverlay.prototype.veil = function (box) {
  placeOverlayNode(this.veilNode, box);
  this.veilNode.hidden = false;
};

EffectOverlay.prototype.unveil = function () {
  this.veilNode.hidden = true;
};

function placeOverlayNode(node, box) {
  var style = node.style;
  style.left = box.left + 'px';
  style.top = box.top + 'px';
  style.width = box.width + 'px';
  style.height = box.height + 'px';
}

// Ends a running change at once, as if it had run to its end.
EffectOverlay.prototype.settle = function () {
  if (this.transition) {
    this.transition.finish();
  } else if (!this.node.hidden) {
    this.token++;
    this.node.hidden = true;
  }
};
