// The reader's input to the book viewer: the bar's buttons, keys, presses on the pages
// and the page number. Drags and swipes that curl a page belong to the page-turn library;
// what it leaves (a tap near an edge, a click in a page's middle) is read here.

import { focusSlide, setSlideStop, slideIndexOf } from './presenter_view.js';

const SWIPE_DISTANCE = 50;

// `reader`: the presenter (presenter.js), which turns the pages; `chrome`: what is shown
// around the book (presenter_chrome.js).
export function bindPresenterInput(reader, chrome) {
  var v = chrome.v;
  v.first.addEventListener('click', function () { reader.goTo(0); });
  v.prev.addEventListener('click', function () { reader.previous(); });
  v.next.addEventListener('click', function () { reader.next(); });
  v.play.addEventListener('click', function () { reader.togglePlay(); });
  v.fullscreen.addEventListener('click', function () { chrome.toggleFullscreen(); });
  v.notesButton.addEventListener('click', function () { chrome.toggleNotes(); });
  v.attachButton.addEventListener('click', function (event) {
    event.stopPropagation();
    chrome.toggleAttachments();
  });
  v.slidesButton.addEventListener('click', function () { chrome.toggleSlides(); });
  v.scrim.addEventListener('click', function () { chrome.toggleSlides(false); });
  v.attachPanel.addEventListener('click', function (event) { event.stopPropagation(); });
  document.addEventListener('click', function () { chrome.toggleAttachments(false); });
  document.addEventListener('keydown', function (event) { onPresenterKey(reader, chrome, event); });
  if (!chrome.ownsWindow) takeFocusOnPress(v.root);
  document.addEventListener('fullscreenchange', function () { chrome.updateControls(); });
  document.addEventListener('webkitfullscreenchange', function () { chrome.updateControls(); });
  window.addEventListener('resize', function () {
    // The host window changed its size: full screen is on when it covers the screen.
    if (chrome.bridge.embedded) {
      chrome.hostFullscreen = window.innerWidth >= screen.width && window.innerHeight >= screen.height;
      chrome.updateControls();
    }
  });
  if (chrome.ownsWindow) window.addEventListener('beforeprint', function () { chrome.beforePrint(); });
  bindSlideList(reader, v);
  bindPageJump(reader, v);
  bindPagePresses(reader, v);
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

function onPresenterKey(reader, chrome, event) {
  if (event.defaultPrevented) return;
  if (!chrome.ownsWindow && !chrome.v.root.contains(event.target)) return;
  if ((event.ctrlKey || event.metaKey) && !event.altKey && !event.shiftKey &&
      (event.key === 'p' || event.key === 'P') && chrome.ownsWindow && !chrome.bridge.embedded) {
    // The book's pages are printed once their pictures are there. (The programs that host
    // the viewer print nothing; there the key is theirs.)
    event.preventDefault();
    chrome.print();
    return;
  }
  if (event.altKey || event.ctrlKey || event.metaKey) return;
  var target = event.target;
  var onControl = target && target.closest && target.closest('button, a, input, textarea, select');
  var inField = target && target.closest && target.closest('input, textarea, select');
  if (inField) return;
  switch (event.key) {
    case 'ArrowLeft': case 'PageUp': reader.previous(); break;
    case 'ArrowRight': case 'PageDown': reader.next(); break;
    case 'Home': reader.goTo(0); break;
    case 'End': reader.goTo(reader.pageCount() - 1); break;
    case ' ': case 'Spacebar':
      // Space on a focused button presses that button.
      if (onControl) return;
      reader.togglePlay();
      break;
    case 'Escape': case 'Esc':
      if (reader.zoom.zoomed()) {
        reader.zoom.reset();
      } else if (!chrome.v.attachPanel.hidden) {
        chrome.toggleAttachments(false);
        chrome.v.attachButton.focus({ preventScroll: true });
      } else if (chrome.drawerOpen()) {
        chrome.toggleSlides(false);
      } else if (chrome.bridge.embedded) {
        chrome.setFullscreen(false);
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
function bindSlideList(reader, v) {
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
    if (!v.slideList.contains(event.relatedTarget)) setSlideStop(v, reader.index);
  });
}

// The page number in the bar opens a field for the number of the page to go to. Anything
// but the number of a page of the book (a fraction, a number outside it) goes nowhere.
function bindPageJump(reader, v) {
  function close(go) {
    if (v.jump.hidden) return;
    var text = v.jump.value.trim();
    var number = text === '' ? NaN : Number(text);
    v.jump.hidden = true;
    v.counter.hidden = false;
    v.counter.focus({ preventScroll: true });
    if (go && Number.isInteger(number) && number >= 1 && number <= reader.pageCount()) reader.goTo(number - 1);
  }
  v.counter.addEventListener('click', function () {
    if (reader.pageCount() < 2) return;
    v.jump.max = String(reader.pageCount());
    v.jump.value = String(reader.index + 1);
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
function bindPagePresses(reader, v) {
  var stage = v.stage;
  var down = null;
  stage.addEventListener('pointerdown', function (event) {
    down = { x: event.clientX, y: event.clientY, type: event.pointerType, time: Date.now() };
  });
  stage.addEventListener('pointerup', function (event) {
    if (!down || !reader.reducedMotion || reader.zoom.zoomed()) return;
    var dx = event.clientX - down.x;
    var dy = event.clientY - down.y;
    if (Math.abs(dx) >= SWIPE_DISTANCE && Math.abs(dx) > Math.abs(dy)) {
      down = null;
      if (dx < 0) reader.next(); else reader.previous();
    }
  });
  stage.addEventListener('click', function (event) {
    var press = down;
    down = null;
    if (!reader.book || reader.transitioning() || reader.zoom.zoomed() || event.detail > 1) return;
    var hit = reader.pages.hitTest(event.clientX, event.clientY);
    if (!hit) return;
    var mouse = press && press.type === 'mouse' && !reader.reducedMotion;
    if (hit.zone === 'next' && !mouse) reader.next();
    else if (hit.zone === 'previous' && !mouse) reader.previous();
    else if (hit.zone === 'inner') reader.choosePage(hit.page);
  });
}
