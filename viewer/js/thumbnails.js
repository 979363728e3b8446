// The slide list's thumbnails load as they scroll into view and give their picture back
// once they are well out of it, so reading through a long book, jumping about, does not
// gather the thumbnails of every page passed. The loading attribute alone is not enough:
// the programs' web engine ignores it for the pages it hosts and would load every
// thumbnail of a long book before its first page.

// Thumbnails this far beyond the list's edges load ahead of a scroll...
const THUMBNAILS_AHEAD = '200px 0px';
// ...and those further away than this give their picture back.
const THUMBNAILS_KEPT = '1200px 0px';

export function LazyThumbnails(scroller) {
  var self = this;
  var watch = function (margin, seen) {
    return new IntersectionObserver(function (entries) {
      entries.forEach(function (entry) { seen(entry.target, entry.isIntersecting); });
    }, { root: scroller, rootMargin: margin });
  };
  this.near = null;
  this.kept = null;
  // The two observers report each on its own, in no set order: a thumbnail lets its picture
  // go once both have last seen it out of their reach.
  var inReach = new Set();
  var inKeeping = new Set();
  var letGoIfFar = function (img) {
    if (!inReach.has(img) && !inKeeping.has(img)) img.removeAttribute('src');
  };
  if (window.IntersectionObserver) {
    this.near = watch(THUMBNAILS_AHEAD, function (img, near) {
      if (near) {
        inReach.add(img);
        self.load(img);
      } else {
        inReach.delete(img);
        letGoIfFar(img);
      }
    });
    this.kept = watch(THUMBNAILS_KEPT, function (img, kept) {
      if (kept) {
        inKeeping.add(img);
      } else {
        inKeeping.delete(img);
        letGoIfFar(img);
      }
    });
  }
}

LazyThumbnails.prototype.add = function (img, href) {
  if (!href) return;
  img.setAttribute('data-src', href);
  if (this.near) {
    this.near.observe(img);
    this.kept.observe(img);
  } else {
    this.load(img);
  }
};

LazyThumbnails.prototype.load = function (img) {
  var href = img.getAttribute('data-src');
  if (href && img.getAttribute('src') !== href) img.src = href;
};
