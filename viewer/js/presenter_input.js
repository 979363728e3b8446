// The reader's input to the book viewer: the bar's buttons, keys, presses on the pages
// and the page number. Drags and swipes that curl a page belong to the page-turn library;
// what it leaves (a tap near an edge, a click in a page's middle) is read here.

import { focusSlide, setSlideStop, slideIndexOf } from './presenter_view.js';

const SWIPE_DISTANCE = 50;

export function bindPresenterInput(p) {
  var v = p.v;
  v.first.addEventListener('click', function () { p.goTo(0); });
  v.prev.addEventListener('click', function () { p.previous(); });
  v.next.addEventListener('click', function () { p.next(); });
  v.play.addEventListener('click', function () { p.togglePlay(); });
  v.fullscreen.addEventListener('click', function () { p.toggleFullscreen(); });
  v.notesButton.addEventListener('click', function () { p.toggleNotes(); });
  v.attachButton.addEventListener('click', function (event) {
    event.stopPropagation();
    p.toggleAttachments();
  });
  v.slidesButton.addEventListener('click', function () { p.toggleSlides(); });
  v.scrim.addEventListener('click', function () { p.toggleSlides(false); });
  v.attachPanel.addEventListener('click', function (event) { event.stopPropagation(); });
  document.addEventListener('click', function () { p.toggleAttachments(false); });
  document.addEventListener('keydown', function (event) { onPresenterKey(p, event); });
  if (!p.ownsWindow) takeFocusOnPress(v.root);
  document.addEventListener('fullscreenchange', function () { p.updateControls(); });
  document.addEventListener('webkitfullscreenchange', function () { p.updateControls(); });
  window.addEventListener('resize', function () {
    // The host window changed its size: full screen is on when it covers the screen.
    if (p.bridge.embedded) {
      p.hostFullscreen = window.innerWidth >= screen.width && window.innerHeight >= screen.height;
      p.updateControls();
    }
  });
  if (p.ownsWindow) window.addEventListener('beforeprint', function () { p.beforePrint(); });
  bindSlideList(p);
  bindPageJump(p);
  bindPagePresses(p);
}

// Inside someone else's page the keys are the book's only while the focus is in the book:
// the host keeps PageDown, Space, Home and the rest for its own scrolling. A press anywhere
// in the book takes the focus there: the page and its leaves cannot hold the focus, and a
// press on them would leave it on the host's text.
function takeFocusOnPress(root) {
  root.tabIndex = -1;
  root.addEventListener('pointerdown', function () {
    if (!root.contains(document.activeElement)) root.focus({ preventScroll: true });
  }, true);
}

function onPresenterKey(p, event) {
  if (event.defaultPrevented) return;
  if (!p.ownsWindow && !p.v.root.contains(event.target)) return;
  if ((event.ctrlKey || event.metaKey) && !event.altKey && !event.shiftKey &&
      (event.key === 'p' || event.key === 'P') && p.ownsWindow && !p.bridge.embedded) {
    // The book's pages are printed once their pictures are there. (The programs that host
    // the viewer print nothing; there the key is theirs.)
    event.preventDefault();
    p.print();
    return;
  }
  if (event.altKey || event.ctrlKey || event.metaKey) return;
  var target = event.target;
  var onControl = target && target.closest && target.closest('button, a, input, textarea, select');
  var inField = target && target.closest && target.closest('input, textarea, select');
  if (inField) return;
  switch (event.key) {
    case 'ArrowLeft': case 'PageUp': p.previous(); break;
    case 'ArrowRight': case 'PageDown': p.next(); break;
    case 'Home': p.goTo(0); break;
    case 'End': p.goTo(p.pageCount() - 1); break;
    case ' ': case 'Spacebar':
      // Space on a focused button presses that button.
      if (onControl) return;
      p.togglePlay();
      break;
    case 'Escape': case 'Esc':
      if (p.zoom.zoomed()) {
        p.zoom.reset();
      } else if (!p.v.attachPanel.hidden) {
        p.toggleAttachments(false);
        p.v.attachButton.focus({ preventScroll: true });
      } else if (p.drawerOpen()) {
        p.toggleSlides(false);
      } else if (p.bridge.embedded) {
        p.setFullscreen(false);
      } else {
        return;
      }
      break;
    default:
      return;
  }
  event.preventDefault();
}

// The slide list is one stop of the tab order, a list box: the arrow keys, Home, End and the
// page keys move the focus among its entries without turning the book, Enter or Space
// chooses the focused one. Leaving the list, its stop goes back to the page read.
function bindSlideList(p) {
  var v = p.v;
  v.slideList.addEventListener('keydown', function (event) {
    var items = v.slideItems || [];
    var at = slideIndexOf(event.target);
    if (at < 0 || event.altKey || event.ctrlKey || event.metaKey) return;
    var step = Math.max(1, Math.floor(v.slides.clientHeight / Math.max(1, event.target.offsetHeight)) - 1);
    var to;
    switch (event.key) {
      case 'ArrowDown': case 'Down': to = at + 1; break;
      case 'ArrowUp': case 'Up': to = at - 1; break;
      case 'Home': to = 0; break;
      case 'End': to = items.length - 1; break;
      case 'PageDown': to = at + step; break;
      case 'PageUp': to = at - step; break;
      default: return;
    }
    event.preventDefault();
    focusSlide(v, Math.max(0, Math.min(items.length - 1, to)));
  });
  v.slideList.addEventListener('focusout', function (event) {
    if (!v.slideList.contains(event.relatedTarget)) setSlideStop(v, p.index);
  });
}

// The page number in the bar opens a field for the number of the page to go to. Anything
// but the number of a page of the book (a fraction, a number outside it) goes nowhere.
function bindPageJump(p) {
  var v = p.v;
  function close(go) {
    if (v.jump.hidden) return;
    var text = v.jump.value.trim();
    var number = text === '' ? NaN : Number(text);
    v.jump.hidden = true;
    v.counter.hidden = false;
    v.counter.focus({ preventScroll: true });
    if (go && Number.isInteger(number) && number >= 1 && number <= p.pageCount()) p.goTo(number - 1);
  }
  v.counter.addEventListener('click', function () {
    if (p.pageCount() < 2) return;
    v.jump.max = String(p.pageCount());
    v.jump.value = String(p.index + 1);
    v.counter.hidden = true;
    v.jump.hidden = false;
    v.jump.focus({ preventScroll: true });
    v.jump.select();
  });
  v.jump.addEventListener('keydown', function (event) {
    if (event.key === 'Enter') close(true);
    else if (event.key === 'Escape' || event.key === 'Esc') close(false);
    else return;
    event.preventDefault();
    event.stopPropagation();
  });
  v.jump.addEventListener('blur', function () { close(false); });
}

// A tap near a page's outer edge turns it (a mouse click there is the library's); a
// click in a page's middle makes that page of a spread the one read. With reduced motion
// the library does not take the pointer at all, and a swipe turns the page with a fade.
function bindPagePresses(p) {
  var stage = p.v.stage;
  var down = null;
  stage.addEventListener('pointerdown', function (event) {
    down = { x: event.clientX, y: event.clientY, type: event.pointerType, time: Date.now() };
  });
  stage.addEventListener('pointerup', function (event) {
    if (!down || !p.reducedMotion || p.zoom.zoomed()) return;
    var dx = event.clientX - down.x;
    var dy = event.clientY - down.y;
    if (Math.abs(dx) >= SWIPE_DISTANCE && Math.abs(dx) > Math.abs(dy)) {
      down = null;
      if (dx < 0) p.next(); else p.previous();
    }
  });
  stage.addEventListener('click', function (event) {
    var press = down;
    down = null;
    if (!p.book || p.transitioning() || p.zoom.zoomed() || event.detail > 1) return;
    var hit = p.pages.hitTest(event.clientX, event.clientY);
    if (!hit) return;
    var mouse = press && press.type === 'mouse' && !p.reducedMotion;
    if (hit.zone === 'next' && !mouse) p.next();
    else if (hit.zone === 'previous' && !mouse) p.previous();
    else if (hit.zone === 'inner') p.choosePage(hit.page);
  });
}
