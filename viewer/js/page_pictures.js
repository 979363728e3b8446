// Only the pages near the one being read hold their picture: those around it are loaded
// ahead so a turn finds them ready, pages further away give theirs back, so a book of a
// thousand pages costs no more memory than one of ten.
// Where the browser can decode a picture on its own (createImageBitmap), a leaf shows its
// picture drawn once into a canvas of its own: only the page read and those a turn shows
// are drawn, and a canvas's memory goes the moment its page is out of that reach. A
// picture shown as an image stayed decoded in the engine's store of pictures until that
// store was full (64 MB in the programs), so a long read grew by that much whatever the
// viewer gave back; drawn before it is needed, a picture is also never late for a turn.

import { whenImageSettled } from './picture_stage.js';

const PICTURES_AHEAD = 3;
const PICTURES_KEPT = 6;

// `canvases` (one per page, or null) draw the pictures that `images` load.
export function PagePictures(images, hrefs, canvases) {
  this.images = images;
  this.hrefs = hrefs;
  this.canvases = canvases || null;
  // Per page: the address drawn into its canvas, the one being drawn, and who waits.
  this.drawn = images.map(function () { return null; });
  this.drawing = images.map(function () { return null; });
  this.waiting = images.map(function () { return []; });
}

PagePictures.drawsInCanvases = function () {
  return typeof window.createImageBitmap === 'function';
};

// Page `index` is read: the pages around it load, those within `drawReach` of it (all
// that load, if not given) are drawn, and pages far away give their pictures back.
PagePictures.prototype.focus = function (index, drawReach) {
  var reach = drawReach === undefined ? PICTURES_AHEAD : drawReach;
  var images = this.images;
  for (var i = 0; i < images.length; i++) {
    var distance = Math.abs(i - index);
    if (distance <= PICTURES_AHEAD) {
      this.show(i);
      if (distance <= reach) this.paint(i);
      else this.unpaint(i);
    } else if (distance > PICTURES_KEPT && images[i].getAttribute('src')) {
      this.giveBack(i);
    } else {
      this.unpaint(i);
    }
  }
};

// Loads and draws the pictures of `indices` too (a turn that passes them shows them).
PagePictures.prototype.load = function (indices) {
  indices.forEach(function (i) {
    this.show(i);
    this.paint(i);
  }, this);
};

PagePictures.prototype.show = function (i) {
  var img = this.images[i];
  if (img && this.hrefs[i] && img.getAttribute('src') !== this.hrefs[i]) img.src = this.hrefs[i];
};

PagePictures.prototype.giveBack = function (i) {
  this.images[i].removeAttribute('src');
  this.unpaint(i);
};

// Draws page i's picture into its canvas once it has loaded and been decoded, unless it is
// drawn or being drawn already.
PagePictures.prototype.paint = function (i) {
  var img = this.images[i];
  var href = img && img.getAttribute('src');
  if (!this.canvases || !href || this.drawn[i] === href || this.drawing[i] === href) return;
  var self = this;
  this.drawing[i] = href;
  var stillWanted = function () { return img.getAttribute('src') === href && self.drawing[i] === href; };
  // However long the picture takes (a book read from a slow server), it is drawn when it comes.
  whenImageSettled(img, function () {
    if (!stillWanted()) return;
    if (!img.naturalWidth) {
      self.drawing[i] = null;
      self.settle(i);
      return;
    }
    createImageBitmap(img).then(function (bitmap) {
      if (stillWanted()) {
        var canvas = self.canvases[i];
        canvas.width = bitmap.width;
        canvas.height = bitmap.height;
        canvas.getContext('2d').drawImage(bitmap, 0, 0);
        self.drawn[i] = href;
      }
      bitmap.close();
    }, function () {}).then(function () {
      if (!stillWanted()) return;
      self.drawing[i] = null;
      self.settle(i);
    });
  }, Infinity);
};

// Page i's canvas lets its picture go (the image keeps it loaded).
PagePictures.prototype.unpaint = function (i) {
  if (!this.canvases || (this.drawn[i] === null && this.drawing[i] === null)) return;
  var canvas = this.canvases[i];
  canvas.width = 0;
  canvas.height = 0;
  this.drawn[i] = null;
  this.drawing[i] = null;
  this.settle(i);
};

PagePictures.prototype.settle = function (i) {
  var waiting = this.waiting[i];
  this.waiting[i] = [];
  waiting.forEach(function (done) { done(); });
};

// Calls `done` once page i's picture is there to be seen (or cannot be).
PagePictures.prototype.whenShown = function (i, done) {
  var img = this.images[i];
  if (!this.canvases) {
    whenImageSettled(img, done);
    return;
  }
  var href = img.getAttribute('src');
  if (!href || this.drawn[i] === href || (img.complete && !img.naturalWidth) || this.drawing[i] !== href) done();
  else this.waiting[i].push(done);
};

// Calls done once the pictures of `indices` are there (or failed), at most after 5 s.
PagePictures.prototype.whenReady = function (indices, done) {
  var self = this;
  var waiting = indices.length;
  var called = false;
  var finish = function () {
    if (called) return;
    called = true;
    done();
  };
  if (!waiting) {
    finish();
    return;
  }
  setTimeout(finish, 5000);
  indices.forEach(function (i) {
    self.whenShown(i, function () {
      waiting -= 1;
      if (waiting === 0) finish();
    });
  });
};

PagePictures.prototype.loadedCount = function () {
  return this.images.filter(function (img) { return !!img.getAttribute('src'); }).length;
};

