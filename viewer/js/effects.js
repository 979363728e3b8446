// The 39 page transitions, numbered as the editor's effect list: 0 picks one of the
// others at random. Each effect draws one moment p (0..1) of the change from the
// outgoing page to the incoming one; the incoming layer lies above the outgoing one
// unless the effect squeezes the outgoing page away.

export const EFFECT_COUNT = 39;
const RANDOM_EFFECT = 0;

function cornerWipe(corner, fade) { return { kind: 'corner', corner: corner, fade: fade }; }
function edgeWipe(edge, fade) { return { kind: 'edge', edge: edge, fade: fade }; }
function stretch(origin, fade) { return { kind: 'stretch', origin: origin, fade: fade }; }
function squeeze(axis) { return { kind: 'squeeze', axis: axis, fade: false }; }
function softWipe(edge) { return { kind: 'soft', edge: edge, fade: false }; }

const EFFECTS = [
  null,
  { kind: 'fade', fade: true },
  cornerWipe('top-left', false), cornerWipe('top-left', true),
  cornerWipe('bottom-left', false), cornerWipe('bottom-left', true),
  cornerWipe('top-right', false), cornerWipe('top-right', true),
  cornerWipe('bottom-right', false), cornerWipe('bottom-right', true),
  edgeWipe('top', false), edgeWipe('top', true),
  edgeWipe('bottom', false), edgeWipe('bottom', true),
  edgeWipe('left', false), edgeWipe('left', true),
  edgeWipe('right', false), edgeWipe('right', true),
  stretch('center', false), stretch('center', true),
  stretch('left', false), stretch('left', true),
  stretch('right', false), stretch('right', true),
  stretch('top', false), stretch('top', true),
  stretch('bottom', false), stretch('bottom', true),
  stretch('vertical-middle', false), stretch('vertical-middle', true),
  stretch('horizontal-middle', false), stretch('horizontal-middle', true),
  squeeze('to-horizontal-middle'),
  squeeze('to-vertical-middle'),
  squeeze('to-center'),
  softWipe('top'), softWipe('bottom'), softWipe('left'), softWipe('right')
];

function isKnownEffect(index) {
  return typeof index === 'number' && index >= 0 && index < EFFECT_COUNT;
}

// The effect that actually runs: "Random" draws one of the others.
export function resolveEffect(index, random) {
  if (index === RANDOM_EFFECT) return 1 + Math.floor((random || Math.random)() * (EFFECT_COUNT - 1));
  return index;
}

const LAYER_STYLES = ['opacity', 'clipPath', 'webkitClipPath', 'transform', 'transformOrigin',
                    'webkitMaskImage', 'maskImage', 'zIndex'];

export function clearEffectStyles(layer) {
  LAYER_STYLES.forEach(function (name) { layer.style[name] = ''; });
}

function percent(value) { return (value * 100).toFixed(3) + '%'; }

// The part of the page a diagonal line has passed when it sweeps from one corner to the
// opposite one, as a polygon in page fractions.
function cornerPolygon(corner, p) {
  var s = 2 * p;
  var points = s <= 1 ? [[0, 0], [s, 0], [0, s]]
                      : [[0, 0], [1, 0], [1, s - 1], [s - 1, 1], [0, 1]];
  var mirrorX = corner.indexOf('right') >= 0;
  var mirrorY = corner.indexOf('bottom') >= 0;
  return 'polygon(' + points.map(function (pt) {
    var x = mirrorX ? 1 - pt[0] : pt[0];
    var y = mirrorY ? 1 - pt[1] : pt[1];
    return percent(x) + ' ' + percent(y);
  }).join(', ') + ')';
}

function edgeInset(edge, p) {
  var rest = percent(1 - p);
  if (edge === 'top') return 'inset(0 0 ' + rest + ' 0)';
  if (edge === 'bottom') return 'inset(' + rest + ' 0 0 0)';
  if (edge === 'left') return 'inset(0 ' + rest + ' 0 0)';
  return 'inset(0 0 0 ' + rest + ')';
}

const STRETCH_ORIGINS = {
  'center': ['center center', 'both'],
  'left': ['left center', 'x'],
  'right': ['right center', 'x'],
  'top': ['center top', 'y'],
  'bottom': ['center bottom', 'y'],
  'vertical-middle': ['center center', 'x'],
  'horizontal-middle': ['center center', 'y']
};

function scaleTransform(axis, s) {
  if (axis === 'x') return 'scale(' + s + ', 1)';
  if (axis === 'y') return 'scale(1, ' + s + ')';
  return 'scale(' + s + ')';
}

const SOFT_DIRECTIONS = { top: 'to bottom', bottom: 'to top', left: 'to right', right: 'to left' };
const SOFT_EDGE = 0.25;

function setClip(layer, value) {
  layer.style.clipPath = value;
  layer.style.webkitClipPath = value;
}

function setMask(layer, value) {
  layer.style.webkitMaskImage = value;
  layer.style.maskImage = value;
}

// Draws moment p of effect `index` (already resolved, never "Random").
export function drawEffect(index, p, incoming, outgoing) {
  var effect = EFFECTS[index];
  clearEffectStyles(incoming);
  if (outgoing) clearEffectStyles(outgoing);
  if (!effect || p >= 1) return;
  incoming.style.zIndex = '2';
  if (outgoing) outgoing.style.zIndex = '1';
  if (effect.fade) incoming.style.opacity = String(p);
  switch (effect.kind) {
    case 'corner':
      setClip(incoming, cornerPolygon(effect.corner, p));
      break;
    case 'edge':
      setClip(incoming, edgeInset(effect.edge, p));
      break;
    case 'stretch':
      incoming.style.transformOrigin = STRETCH_ORIGINS[effect.origin][0];
      incoming.style.transform = scaleTransform(STRETCH_ORIGINS[effect.origin][1], p);
      break;
    case 'squeeze':
      // The old page is squeezed into a line or point and uncovers the new one.
      if (!outgoing) {
        incoming.style.opacity = String(p);
        break;
      }
      incoming.style.zIndex = '1';
      outgoing.style.zIndex = '2';
      outgoing.style.transformOrigin = 'center center';
      outgoing.style.transform = scaleTransform(
        effect.axis === 'to-horizontal-middle' ? 'y' : effect.axis === 'to-vertical-middle' ? 'x' : 'both',
        1 - p);
      break;
    case 'soft':
      var front = p * (1 + SOFT_EDGE) - SOFT_EDGE;
      setMask(incoming, 'linear-gradient(' + SOFT_DIRECTIONS[effect.edge] + ', #000 ' +
              percent(front) + ', rgba(0, 0, 0, 0) ' + percent(front + SOFT_EDGE) + ')');
      break;
  }
}

function easeInOut(t) { return t < 0.5 ? 2 * t * t : 1 - Math.pow(-2 * t + 2, 2) / 2; }

// Runs one transition over `milliseconds`. Frames come from requestAnimationFrame; a
// timer makes sure the change completes also where frames are not delivered (a page
// that is hidden or in the background).
export function Transition(index, milliseconds, incoming, outgoing, onDone) {
  this.index = index;
  this.incoming = incoming;
  this.outgoing = outgoing;
  this.onDone = onDone;
  this.done = false;
  var self = this;
  if (!isKnownEffect(index) || index === RANDOM_EFFECT || milliseconds <= 0) {
    this.finish();
    return;
  }
  var start = performance.now();
  drawEffect(index, 0, incoming, outgoing);
  function frame(now) {
    if (self.done) return;
    var t = Math.min(1, (now - start) / milliseconds);
    if (t >= 1) {
      self.finish();
      return;
    }
    drawEffect(index, easeInOut(t), incoming, outgoing);
    self.frameId = requestAnimationFrame(frame);
  }
  this.frameId = requestAnimationFrame(frame);
  this.timerId = setTimeout(function () { self.finish(); }, milliseconds + 50);
}

Transition.prototype.finish = function () {
  if (this.done) return;
  this.done = true;
  if (this.frameId) cancelAnimationFrame(this.frameId);
  if (this.timerId) clearTimeout(this.timerId);
  drawEffect(1, 1, this.incoming, this.outgoing);
  if (this.onDone) this.onDone();
};
