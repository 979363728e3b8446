// Which link the user chose, told apart from what the movie's own script does. This script
// runs in a world of its own beside the movie's page: it shares the page's document, but
// none of the movie's scripts can see or change what it keeps, and its listeners, set up
// before any script of the movie runs, see each event of the window first. Only events
// that the engine itself marks as the user's (isTrusted) count:
// - a press of the main button on a link that is shown, released on that same link, whose
//   click then follows the address the link had when it was pressed;
// - Enter (not a held key's repeats) on a link that the user gave the focus, with Tab or a
//   press, and that is shown.
// The host asks `leafcastUserLinks.take(address)` once the engine wants to follow a link:
// true, once for each choice, when that address is the one a recent choice of the user
// followed, and the page neither cancelled that click nor changed the link since.
(function() {
'use strict';
if (window.leafcastUserLinks) return;

var press = null;               // the link under the user's press: {link, href}
var released = false;           // the press was released on its link
var keyed = null;               // the link the user pressed Enter on: {link, href}
var chosen = [];                // the user's last choices, oldest first: {link, href, click, at}, each taken once
var userFocused = null;         // the element the user's own input gave the focus
var enterReleased = -Infinity;  // when the user last let go of Enter

function linkOf(node) {
  var element = node && node.nodeType === 1 ? node : node && node.parentElement;
  var link = element && element.closest ? element.closest('a[href], area[href]') : null;
  return link instanceof HTMLAnchorElement || link instanceof HTMLAreaElement ? link : null;
}

// Drawn where the user can see it: not hidden, not (nearly) transparent, not empty, and
// within the window.
function shown(link) {
  var box = link.getBoundingClientRect();
  if (link instanceof HTMLAreaElement) {
    var map = link.closest('map');
    var image = map && map.name ? document.querySelector('img[usemap="#' + CSS.escape(map.name) + '"]') : null;
    if (!image) return false;
    return shown(image);
  }
  if (box.width < 1 || box.height < 1) return false;
  if (box.right <= 0 || box.bottom <= 0 || box.left >= innerWidth || box.top >= innerHeight) return false;
  var style = getComputedStyle(link);
  if (style.visibility !== 'visible') return false;
  var opacity = 1;
  for (var node = link; node && node.nodeType === 1; node = node.parentElement) {
    opacity *= parseFloat(getComputedStyle(node).opacity);
    if (!(opacity >= 0.5)) return false;
  }
  return true;
}

// The engine asks for a choice as soon as it follows the link, which may still be after
// the user's next input; a choice not asked for within a few seconds was not followed.
var KEPT_CHOICES = 8;
var KEPT_MILLISECONDS = 5000;

function choose(link, href, click) {
  chosen.push({link: link, href: href, click: click, at: performance.now()});
  if (chosen.length > KEPT_CHOICES) chosen.shift();
}

// A new press or key starts afresh.
function forgetPress() {
  press = null;
  released = false;
  keyed = null;
}

window.addEventListener('pointerdown', function(event) {
  if (!event.isTrusted) return;
  forgetPress();
  if (event.button !== 0 || !event.isPrimary) return;
  var link = linkOf(event.target);
  if (link && shown(link)) press = {link: link, href: link.href};
}, true);

// Released where the link is, whatever element the page made capture the pointer.
window.addEventListener('pointerup', function(event) {
  if (!event.isTrusted || event.button !== 0) return;
  released = !!press && linkOf(document.elementFromPoint(event.clientX, event.clientY)) === press.link;
}, true);

window.addEventListener('pointercancel', function(event) {
  if (event.isTrusted) press = null;
}, true);

// A held key comes again as presses marked as repeats; but the display server may also send
// a release and a new press at the same moment, which nobody's finger does.
var REPEAT_GAP_MILLISECONDS = 20;

window.addEventListener('keydown', function(event) {
  if (!event.isTrusted) return;
  forgetPress();
  if (event.key !== 'Enter' || event.repeat || event.timeStamp - enterReleased < REPEAT_GAP_MILLISECONDS) return;
  var link = linkOf(document.activeElement);
  if (link && link === userFocused && shown(link)) keyed = {link: link, href: link.href};
}, true);

window.addEventListener('keyup', function(event) {
  if (event.isTrusted && event.key === 'Enter') enterReleased = event.timeStamp;
}, true);

// The engine names the input device that moved the focus (a press, Tab) and none when a
// script did, even one of the page's handlers of the user's input.
window.addEventListener(
    'focus', function(event) { userFocused = event.isTrusted && event.sourceCapabilities ? event.target : null; },
    true);

window.addEventListener('click', function(event) {
  if (!event.isTrusted || event.button !== 0) return;
  var link = linkOf(event.target);
  if (press && released && link === press.link)
    choose(link, press.href, event);
  else if (keyed && link === keyed.link)
    choose(link, keyed.href, event);
  press = null;
  released = false;
  keyed = null;
}, true);

// Addresses as the engine gives them may escape other characters than a link's href.
function sameAddress(a, b) {
  try {
    var x = new URL(a), y = new URL(b);
    var decoded = function(url) { return decodeURIComponent(url.pathname + url.search); };
    return x.protocol === y.protocol && x.username === y.username && x.password === y.password && x.host === y.host &&
        decoded(x) === decoded(y);
  } catch (e) {
    return false;
  }
}

Object.defineProperty(window, 'leafcastUserLinks', {
  value: Object.freeze({
    take: function(address) {
      var now = performance.now();
      for (var i = 0; i < chosen.length; ++i) {
        var choice = chosen[i];
        // A choice whose click the page cancelled, or whose link it changed or took away, was
        // not followed: what comes now is the page's own doing.
        if (now - choice.at > KEPT_MILLISECONDS || choice.click.defaultPrevented) continue;
        if (!choice.link.isConnected || choice.link.href !== choice.href) continue;
        if (!sameAddress(choice.href, String(address))) continue;
        chosen.splice(i, 1);
        return true;
      }
      return false;
    }
  })
});
})();
