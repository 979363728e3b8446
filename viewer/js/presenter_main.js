// Entry of Presenter.js: draws the book viewer where its script tag stands (or over the
// whole page) and reads the book from files/userconfig beside the script.

import bookStyle from '../css/book.css';
import presenterStyle from '../css/presenter.css';
import stageStyle from '../css/stage.css';

import {el} from './dom.js';
import {EventBus} from './event_bus.js';
import {Presenter} from './presenter.js';
import {PresenterChrome} from './presenter_chrome.js';
import {bindPresenterInput} from './presenter_input.js';
import {buildPresenterView} from './presenter_view.js';
import {startViewer} from './start.js';

// The viewer lies inside its container rather than in its flow, so however long the
// slide list grows, the container keeps the height its page gives it.
function presenterRoot(container, ownsWindow) {
  container.classList.add('lcv-host');
  if (!ownsWindow) {
    if (getComputedStyle(container).position === 'static') container.style.position = 'relative';
    // A container without any height of its own would hide the book.
    if (container.clientHeight < 320) container.style.minHeight = '320px';
  }
  var root = el('div');
  container.appendChild(root);
  return root;
}

startViewer(function(container, base, bridge, ownsWindow) {
  var options = {ownsWindow: ownsWindow};
  var bus = new EventBus();
  var v = buildPresenterView(presenterRoot(container, ownsWindow));
  var presenter =
      new Presenter({stage: v.stage, audio: v.audio, soundButton: v.soundButton}, base, bridge, bus, options);
  var chrome = new PresenterChrome(v, presenter, bus, bridge, options);
  bindPresenterInput(presenter, chrome);
  chrome.showMessage('Loading the book\u2026');
  bridge.isPlaying = function() { return presenter.playing; };
  // The host's Play(): the book plays (again from the start once it has ended).
  bridge.addFunction('play', function() {
    if (!presenter.book)
      presenter.playRequested = true;
    else if (!presenter.playing)
      presenter.togglePlay();
  });
  presenter.load();
  return {
    state: function() {
      var state = presenter.state();
      state.fullscreen = chrome.isFullscreen();
      return state;
    },
    goTo: function(page) { presenter.goTo(page - 1); },
    next: function() { presenter.next(); },
    previous: function() { presenter.previous(); },
    advance: function() { presenter.advance(); },
    play: function() {
      if (!presenter.playing) presenter.togglePlay();
    },
    pause: function() { presenter.setPlaying(false); },
    toggleFullscreen: function() { chrome.toggleFullscreen(); },
    setTimeScale: function(scale) { presenter.timeScale = scale; },
    // The pages in view, in the window's pixels.
    pageBox: function() {
      var box = presenter.pages.box();
      var stage = v.stage.getBoundingClientRect();
      return {left: stage.left + box.left, top: stage.top + box.top, width: box.width, height: box.height};
    }
  };
}, stageStyle + presenterStyle + bookStyle);
