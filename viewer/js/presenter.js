// Plays a book: each page comes in with its transition, stays for its time (or as long
// as its narration lasts) and, while playing, hands over to the next page.

var SWIPE_DISTANCE = 50;

function Presenter(root, base, bridge) {
  this.base = base;
  this.bridge = bridge;
  this.v = buildPresenterView(root);
  this.book = null;
  this.index = -1;
  this.playing = false;
  this.playRequested = false;
  this.atEnd = false;
  this.error = '';
  this.timeScale = 1;
  this.showToken = 0;
  this.dwell = null;
  this.hostFullscreen = false;
  this.notesOpen = true;
  this.bindControls();
  this.showMessage('Loading the book\u2026');
}

Presenter.prototype.load = function () {
  var self = this;
  loadConfigText(this.base, function (error, text) {
    if (error) {
      self.fail('This book cannot be opened: its configuration ' + CONFIG_XML + ' could not be read.');
      return;
    }
    var book;
    try {
      book = parseUserConfig(text);
    } catch (e) {
      self.fail('This book cannot be opened. ' + e.message);
      return;
    }
    self.start(book);
  });
};

Presenter.prototype.fail = function (message) {
  this.error = message;
  this.showMessage(message);
  this.updateControls();
};

Presenter.prototype.showMessage = function (text) {
  this.v.message.textContent = text || '';
  this.v.message.hidden = !text;
};

Presenter.prototype.start = function (book) {
  var self = this;
  this.book = book;
  if (!document.title && book.theme) document.title = book.theme;
  fillBookParts(this.v, book, this.base, function (i) { self.goTo(i); });
  if (book.pages.length === 0) {
    this.showMessage('This book has no pages.');
    this.updateControls();
    return;
  }
  this.showMessage('');
  this.setPlaying(book.autoplay || this.playRequested);
  this.show(0, true);
};

Presenter.prototype.pageCount = function () {
  return this.book ? this.book.pages.length : 0;
};

// --- pages -------------------------------------------------------------------------

Presenter.prototype.show = function (i, animate) {
  if (i < 0 || i >= this.pageCount()) return;
  this.stopPage();
  var self = this;
  var token = ++this.showToken;
  var page = this.book.pages[i];
  this.index = i;
  this.atEnd = false;
  this.updatePageText(page);
  this.updateControls();

  var effect = animate ? resolveEffect(page.effect) : -1;
  this.transitioning = true;
  this.v.pictures.change({ href: mediaHref(page.image, this.base), width: page.width,
                           height: page.height, alt: page.title || 'Page ' + (i + 1) },
                         effect, page.transitionTime * 1000 * this.timeScale, function () {
    if (token !== self.showToken) return;
    self.transitioning = false;
    self.pageShown(page);
  });
};

// Stops whatever belongs to the page on screen: its transition, its timer, its sound.
Presenter.prototype.stopPage = function () {
  this.showToken++;
  this.v.pictures.settle();
  this.transitioning = false;
  this.clearDwell();
  this.v.audio.pause();
  this.v.audio.removeAttribute('src');
  this.v.audio.load();
  this.sound = null;
};

Presenter.prototype.pageShown = function (page) {
  var href = mediaHref(page.sound.path, this.base);
  this.sound = { href: href, ended: !href, failed: false };
  this.dwell = { total: Math.max(0, page.sound.time) * 1000 * this.timeScale, elapsed: 0,
                 done: false, timer: 0, startedAt: 0 };
  if (href) this.v.audio.src = href;
  if (this.playing) this.resumePage();
  else this.drawProgress();
};

Presenter.prototype.resumePage = function () {
  var self = this;
  var dwell = this.dwell;
  if (!dwell) return;
  if (!dwell.done) {
    dwell.startedAt = performance.now();
    dwell.timer = setTimeout(function () {
      dwell.done = true;
      dwell.elapsed = dwell.total;
      dwell.timer = 0;
      self.maybeAdvance();
    }, dwell.total - dwell.elapsed);
  }
  this.drawProgress();
  var sound = this.sound;
  if (sound && sound.href && !sound.ended && !sound.failed) {
    var started = this.v.audio.play();
    // A browser may refuse sound before the reader has touched the page; the page then
    // simply keeps its time.
    if (started && started.catch) started.catch(function () { sound.failed = true; self.maybeAdvance(); });
  }
  if (dwell.done) this.maybeAdvance();
};

Presenter.prototype.pausePage = function () {
  var dwell = this.dwell;
  if (dwell && dwell.timer) {
    clearTimeout(dwell.timer);
    dwell.timer = 0;
    dwell.elapsed = Math.min(dwell.total, dwell.elapsed + performance.now() - dwell.startedAt);
  }
  this.v.audio.pause();
  this.drawProgress();
};

Presenter.prototype.clearDwell = function () {
  if (this.dwell && this.dwell.timer) clearTimeout(this.dwell.timer);
  this.dwell = null;
  this.drawProgress();
};

Presenter.prototype.soundEnded = function (failed) {
  if (!this.sound) return;
  this.sound.ended = true;
  this.sound.failed = !!failed;
  this.maybeAdvance();
};

Presenter.prototype.maybeAdvance = function () {
  if (!this.playing || !this.dwell || !this.dwell.done) return;
  if (this.sound && !this.sound.ended && !this.sound.failed) return;
  if (this.index < this.pageCount() - 1) {
    this.show(this.index + 1, true);
  } else {
    this.atEnd = true;
    this.setPlaying(false);
  }
};

// The bar under the page fills during the page's time.
Presenter.prototype.drawProgress = function () {
  var fill = this.v.progressFill;
  var dwell = this.dwell;
  fill.style.transition = 'none';
  if (!dwell) {
    fill.style.width = '0%';
    return;
  }
  var fraction = dwell.total > 0 ? dwell.elapsed / dwell.total : 1;
  fill.style.width = (fraction * 100).toFixed(2) + '%';
  if (dwell.timer) {
    void fill.offsetWidth;
    fill.style.transition = 'width ' + Math.max(0, dwell.total - dwell.elapsed) + 'ms linear';
    fill.style.width = '100%';
  }
};

// --- playing -----------------------------------------------------------------------

Presenter.prototype.setPlaying = function (playing) {
  playing = !!playing;
  if (playing === this.playing) {
    this.updateControls();
    return;
  }
  this.playing = playing;
  if (playing) this.resumePage(); else this.pausePage();
  this.updateControls();
  this.bridge.playingChanged(playing);
};

Presenter.prototype.togglePlay = function () {
  if (!this.pageCount()) return;
  if (this.playing) {
    this.setPlaying(false);
  } else if (this.atEnd) {
    this.show(0, true);
    this.setPlaying(true);
  } else {
    this.setPlaying(true);
  }
};

Presenter.prototype.goTo = function (i) {
  if (i === this.index && !this.transitioning) return;
  this.show(Math.max(0, Math.min(this.pageCount() - 1, i)), true);
};

Presenter.prototype.next = function () {
  if (this.index < this.pageCount() - 1) this.goTo(this.index + 1);
};

Presenter.prototype.previous = function () {
  if (this.index > 0) this.goTo(this.index - 1);
};

// --- page text and controls ----------------------------------------------------------

Presenter.prototype.updatePageText = function (page) {
  var v = this.v;
  v.pageTitle.textContent = page.title;
  v.pageTitle.hidden = !page.title;
  v.notes.textContent = page.notes;
  v.notes.hidden = !this.notesOpen || !page.notes.trim();
  v.notesButton.hidden = !page.notes.trim();
  (v.slideItems || []).forEach(function (button, i) {
    if (i === this.index) {
      button.setAttribute('aria-current', 'page');
      button.scrollIntoView({ block: 'nearest' });
    } else {
      button.removeAttribute('aria-current');
    }
  }, this);
};

Presenter.prototype.updateControls = function () {
  var v = this.v;
  var count = this.pageCount();
  v.first.disabled = v.prev.disabled = this.index <= 0;
  v.next.disabled = this.index < 0 || this.index >= count - 1;
  v.play.disabled = count === 0;
  v.counter.textContent = count ? (this.index + 1) + ' / ' + count : '0 / 0';
  v.counter.setAttribute('aria-label', count ? 'Page ' + (this.index + 1) + ' of ' + count : 'No pages');
  if (this.playing) {
    setButtonIcon(v.play, 'pause');
    setButtonLabel(v.play, 'Pause');
  } else if (this.atEnd) {
    setButtonIcon(v.play, 'replay');
    setButtonLabel(v.play, 'Play from the beginning');
  } else {
    setButtonIcon(v.play, 'play');
    setButtonLabel(v.play, 'Play');
  }
  var full = this.isFullscreen();
  setButtonIcon(v.fullscreen, full ? 'leaveFullscreen' : 'fullscreen');
  setButtonLabel(v.fullscreen, full ? 'Leave full screen' : 'Full screen');
  v.fullscreen.hidden = !this.bridge.embedded && !fullscreenSupported(v.root);
  v.notesButton.setAttribute('aria-pressed', String(this.notesOpen));
  setButtonLabel(v.notesButton, this.notesOpen ? 'Hide notes' : 'Show notes');
};

Presenter.prototype.toggleNotes = function () {
  this.notesOpen = !this.notesOpen;
  if (this.index >= 0) this.updatePageText(this.book.pages[this.index]);
  this.updateControls();
};

Presenter.prototype.toggleAttachments = function (open) {
  var panel = this.v.attachPanel;
  open = open === undefined ? panel.hidden : open;
  panel.hidden = !open;
  this.v.attachButton.setAttribute('aria-expanded', String(open));
  if (open) {
    var first = panel.querySelector('a');
    if (first) first.focus();
  }
};

Presenter.prototype.toggleSlides = function () {
  this.v.root.classList.toggle('lcv-side-open');
};

// --- full screen -------------------------------------------------------------------

function fullscreenSupported(node) {
  var enabled = document.fullscreenEnabled !== undefined ? document.fullscreenEnabled
                                                         : document.webkitFullscreenEnabled;
  return !!(node.requestFullscreen || node.webkitRequestFullscreen) && enabled !== false;
}

function browserFullscreenElement() {
  return document.fullscreenElement || document.webkitFullscreenElement || null;
}

Presenter.prototype.isFullscreen = function () {
  return this.bridge.embedded ? this.hostFullscreen : browserFullscreenElement() === this.v.root;
};

// Inside the programs the host window switches to full screen on the command
// "fullscreen"; in a browser the viewer asks for full screen itself.
Presenter.prototype.setFullscreen = function (full) {
  if (this.bridge.embedded) {
    this.hostFullscreen = full;
    this.bridge.fsCommand('fullscreen', full ? 'true' : 'false');
    this.updateControls();
    return;
  }
  var root = this.v.root;
  if (full && !browserFullscreenElement()) {
    var request = root.requestFullscreen || root.webkitRequestFullscreen;
    var result = request.call(root);
    if (result && result.catch) result.catch(function () {});
  } else if (!full && browserFullscreenElement()) {
    var exit = document.exitFullscreen || document.webkitExitFullscreen;
    var done = exit.call(document);
    if (done && done.catch) done.catch(function () {});
  }
};

Presenter.prototype.toggleFullscreen = function () {
  this.setFullscreen(!this.isFullscreen());
};

// --- input -----------------------------------------------------------------------------

Presenter.prototype.bindControls = function () {
  var self = this;
  var v = this.v;
  v.first.addEventListener('click', function () { self.goTo(0); });
  v.prev.addEventListener('click', function () { self.previous(); });
  v.next.addEventListener('click', function () { self.next(); });
  v.play.addEventListener('click', function () { self.togglePlay(); });
  v.fullscreen.addEventListener('click', function () { self.toggleFullscreen(); });
  v.notesButton.addEventListener('click', function () { self.toggleNotes(); });
  v.attachButton.addEventListener('click', function (event) {
    event.stopPropagation();
    self.toggleAttachments();
  });
  v.slidesButton.addEventListener('click', function () { self.toggleSlides(); });
  v.attachPanel.addEventListener('click', function (event) { event.stopPropagation(); });
  document.addEventListener('click', function () { self.toggleAttachments(false); });
  v.audio.addEventListener('ended', function () { self.soundEnded(false); });
  v.audio.addEventListener('error', function () {
    if (v.audio.getAttribute('src')) self.soundEnded(true);
  });
  document.addEventListener('keydown', function (event) { self.onKey(event); });
  document.addEventListener('fullscreenchange', function () { self.updateControls(); });
  document.addEventListener('webkitfullscreenchange', function () { self.updateControls(); });
  window.addEventListener('resize', function () {
    // The host window changed its size: full screen is on when it covers the screen.
    if (self.bridge.embedded) {
      self.hostFullscreen = window.innerWidth >= screen.width && window.innerHeight >= screen.height;
      self.updateControls();
    }
  });
  this.bindSwipe();
};

Presenter.prototype.onKey = function (event) {
  if (event.defaultPrevented || event.altKey || event.ctrlKey || event.metaKey) return;
  var target = event.target;
  var onControl = target && target.closest && target.closest('button, a, input, textarea, select');
  switch (event.key) {
    case 'ArrowLeft': case 'PageUp': this.previous(); break;
    case 'ArrowRight': case 'PageDown': this.next(); break;
    case 'Home': this.goTo(0); break;
    case 'End': this.goTo(this.pageCount() - 1); break;
    case ' ': case 'Spacebar':
      // Space on a focused button presses that button.
      if (onControl) return;
      this.togglePlay();
      break;
    case 'Escape': case 'Esc':
      if (!this.v.attachPanel.hidden) {
        this.toggleAttachments(false);
        this.v.attachButton.focus();
      } else if (this.bridge.embedded) {
        this.setFullscreen(false);
      } else {
        return;
      }
      break;
    default:
      return;
  }
  event.preventDefault();
};

Presenter.prototype.bindSwipe = function () {
  var self = this;
  var start = null;
  this.v.stage.addEventListener('touchstart', function (event) {
    var touch = event.changedTouches[0];
    start = event.touches.length === 1 ? { x: touch.clientX, y: touch.clientY } : null;
  }, { passive: true });
  this.v.stage.addEventListener('touchend', function (event) {
    if (!start) return;
    var touch = event.changedTouches[0];
    var dx = touch.clientX - start.x;
    var dy = touch.clientY - start.y;
    start = null;
    if (Math.abs(dx) < SWIPE_DISTANCE || Math.abs(dx) < Math.abs(dy)) return;
    if (dx < 0) self.next(); else self.previous();
  }, { passive: true });
};

Presenter.prototype.state = function () {
  return {
    ready: !!this.book,
    error: this.error,
    page: this.index + 1,
    pageCount: this.pageCount(),
    playing: this.playing,
    transitioning: !!this.transitioning,
    atEnd: this.atEnd,
    fullscreen: this.isFullscreen()
  };
};
