// The effect preview: a small stage that shows one picture and, each time the editor
// asks it to "reload", re-reads its configuration and changes to the next picture with
// the configured effect and time. It counts as playing while a change runs.

import { loadConfigText } from './config_loader.js';
import { parseEffectPreviewConfig } from './config_reader.js';
import { resolveEffect } from './effects.js';
import { mediaHref } from './links.js';
import { PictureStage } from './picture_stage.js';

export function SlideShow(root, base, bridge) {
  this.base = base;
  this.bridge = bridge;
  root.classList.add('lcv-root', 'lcv-slideshow');
  this.pictureStage = new PictureStage();
  root.appendChild(this.pictureStage.node);
  this.pictures = [];
  this.index = -1;
  this.playing = false;
  this.reloads = 0;
  this.lastEffect = -1;
  this.timeScale = 1;
  this.error = '';
}

SlideShow.prototype.setPlaying = function (playing) {
  if (this.playing === playing) return;
  this.playing = playing;
  this.bridge.playingChanged(playing);
};

SlideShow.prototype.read = function (done) {
  var self = this;
  loadConfigText(this.base, true, function (error, text) {
    if (!error) {
      try {
        self.pictures = parseEffectPreviewConfig(text).pictures;
        self.error = '';
      } catch (e) {
        error = e;
      }
    }
    if (error) self.error = String(error.message || error);
    done();
  });
};

// First load: the first picture, still; nothing plays until the editor asks.
SlideShow.prototype.load = function () {
  var self = this;
  this.read(function () { self.change(0, false); });
};

// "reload": the editor has written a new effect or time into the configuration.
SlideShow.prototype.reload = function () {
  var self = this;
  this.reloads += 1;
  this.pictureStage.settle();
  this.setPlaying(true);
  this.read(function () {
    if (self.pictures.length === 0) {
      self.setPlaying(false);
      return;
    }
    self.change((self.index + 1) % self.pictures.length, true);
  });
};

SlideShow.prototype.change = function (i, animate) {
  var picture = this.pictures[i];
  if (!picture) {
    this.setPlaying(false);
    return;
  }
  var self = this;
  this.index = i;
  this.lastEffect = animate ? resolveEffect(picture.effect) : -1;
  this.pictureStage.change({ href: mediaHref(picture.image, this.base), width: picture.width,
                             height: picture.height },
                           this.lastEffect, picture.transitionTime * 1000 * this.timeScale,
                           function () { self.setPlaying(false); });
};

SlideShow.prototype.state = function () {
  return {
    ready: this.index >= 0,
    error: this.error,
    picture: this.index + 1,
    pictureCount: this.pictures.length,
    playing: this.playing,
    reloads: this.reloads,
    effect: this.lastEffect
  };
};
