// A page's narration. Browsers refuse sound until the reader has touched the page; a
// refused narration is then offered on a "Play with sound" button, and from the reader's
// first touch or key on, narrations play as they do in the programs.

export function Narration(audio, button) {
  var self = this;
  this.audio = audio;
  this.button = button;
  this.sound = null;
  this.onChange = function () {};
  audio.addEventListener('ended', function () { self.finish(false); });
  audio.addEventListener('error', function () {
    if (audio.getAttribute('src')) self.finish(true);
  });
  audio.addEventListener('loadedmetadata', function () { self.onChange(); });
  button.addEventListener('click', function () { self.retry(); });
  ['pointerdown', 'keydown'].forEach(function (name) {
    document.addEventListener(name, function () {
      if (self.sound && self.sound.refused) self.retry();
    }, true);
  });
}

Narration.prototype.set = function (href) {
  this.stop();
  this.sound = { href: href, ended: !href, failed: false, refused: false, wanted: false };
  if (href) this.audio.src = href;
};

Narration.prototype.stop = function () {
  this.audio.pause();
  this.audio.removeAttribute('src');
  this.audio.load();
  this.sound = null;
  this.button.hidden = true;
};

Narration.prototype.play = function () {
  var sound = this.sound;
  if (!sound || !sound.href || sound.ended || sound.failed) return;
  sound.wanted = true;
  var self = this;
  var started = this.audio.play();
  if (!started || !started.then) return;
  started.then(function () {
    if (self.sound !== sound) return;
    sound.refused = false;
    self.button.hidden = true;
  }, function (error) {
    if (self.sound !== sound || !sound.wanted) return;
    if (error && error.name === 'NotAllowedError') {
      sound.refused = true;
      self.button.hidden = false;
    } else {
      sound.failed = true;
    }
    self.onChange();
  });
};

Narration.prototype.pause = function () {
  if (this.sound) this.sound.wanted = false;
  this.button.hidden = true;
  this.audio.pause();
};

// A touch of the reader's is what the browser waits for: play the refused sound now.
Narration.prototype.retry = function () {
  var sound = this.sound;
  if (!sound || !sound.refused || !sound.wanted) return;
  sound.refused = false;
  this.button.hidden = true;
  this.play();
  this.onChange();
};

Narration.prototype.finish = function (failed) {
  if (!this.sound) return;
  this.sound.ended = true;
  this.sound.failed = !!failed;
  this.button.hidden = true;
  this.onChange();
};

// Whether the page must still wait for its sound to end.
Narration.prototype.pending = function () {
  var sound = this.sound;
  return !!sound && !!sound.href && !sound.ended && !sound.failed && !sound.refused;
};

Narration.prototype.refused = function () {
  return !!this.sound && this.sound.refused;
};

// The sound's own length in milliseconds, once the browser knows it; else 0.
Narration.prototype.length = function () {
  var duration = this.audio.duration;
  return isFinite(duration) && duration > 0 ? duration * 1000 : 0;
};
