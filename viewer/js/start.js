// Common start of both viewers. The script finds its own folder (the book's files lie
// beside it), waits for the page, makes its root element and publishes one global,
// LeafcastViewer, through which a host program and tests reach it.

import { el, injectStyle, mountPoint } from './dom.js';
import { drawEffect, EFFECT_COUNT } from './effects.js';
import { HostBridge } from './host_bridge.js';

// Read while the script runs: later the page has no current script.
const SCRIPT = document.currentScript;

function scriptBase() {
  var src = SCRIPT && SCRIPT.src ? SCRIPT.src : document.baseURI;
  return new URL('.', src).href;
}

// `styleText`: the viewer's style sheets, put into the page once it is there.
export function startViewer(create, styleText) {
  var base = scriptBase();
  var bridge = new HostBridge();
  bridge.isPlaying = function () { return false; };
  var api = {
    callFunction: function (request) { return bridge.callFunction(request); },
    isPlaying: function () { return bridge.isPlaying(); },
    effectCount: EFFECT_COUNT,
    // One moment of an effect on two given elements, for checking the effects.
    drawEffect: drawEffect
  };
  window.LeafcastViewer = api;

  function begin() {
    injectStyle(document, 'lcv-style', styleText);
    var root = mountPoint(SCRIPT);
    var ownsWindow = !root;
    if (!root) {
      root = el('div');
      document.body.appendChild(root);
      document.documentElement.classList.add('lcv-page');
    }
    var controls = create(root, base, bridge, ownsWindow);
    Object.keys(controls).forEach(function (name) { api[name] = controls[name]; });
  }
  if (document.body) begin();
  else document.addEventListener('DOMContentLoaded', begin);
}
