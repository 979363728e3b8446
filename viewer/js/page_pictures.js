// Only the pages near the one being read hold their picture: those around it are loaded
// ahead so a turn finds them ready, pages further away give theirs back, so a book of a
// thousand pages costs no more memory than one of ten.

var PICTURES_AHEAD = 3;
var PICTURES_KEPT = 6;

function PagePictures(images, hrefs) {
  this.images = images;
  this.hrefs = hrefs;
}

PagePictures.prototype.focus = function (index) {
  var images = this.images;
  for (var i = 0; i < images.length; i++) {
    var distance = Math.abs(i - index);
    if (distance <= PICTURES_AHEAD) {
      this.show(i);
    } else if (distance > PICTURES_KEPT && images[i].getAttribute('src')) {
      images[i].removeAttribute('src');
    }
  }
};

// Loads the pictures of `indices` too (a turn that passes them shows them).
PagePictures.prototype.load = function (indices) {
  indices.forEach(this.show, this);
};

PagePictures.prototype.show = function (i) {
  var img = this.images[i];
  if (img && this.hrefs[i] && img.getAttribute('src') !== this.hrefs[i]) img.src = this.hrefs[i];
};

// Calls done once the pictures of `indices` are loaded (or failed), at most after 5 s.
PagePictures.prototype.whenReady = function (indices, done) {
  var self = this;
  var waiting = indices.length;
  if (!waiting) {
    done();
    return;
  }
  indices.forEach(function (i) {
    whenImageSettled(self.images[i], function () {
      waiting -= 1;
      if (waiting === 0) done();
    });
  });
};

PagePictures.prototype.loadedCount = function () {
  return this.images.filter(function (img) { return !!img.getAttribute('src'); }).length;
};
