// The slide list's thumbnails load as they scroll into view. The loading attribute alone
// is not enough: the programs' web engine ignores it for the pages it hosts and would
// load every thumbnail of a long book before its first page.

function LazyThumbnails(scroller) {
  var self = this;
  this.observer = window.IntersectionObserver
    ? new IntersectionObserver(function (entries) {
        entries.forEach(function (entry) {
          if (entry.isIntersecting) self.load(entry.target);
        });
      }, { root: scroller, rootMargin: '200px 0px' })
    : null;
}

LazyThumbnails.prototype.add = function (img, href) {
  if (!href) return;
  img.setAttribute('data-src', href);
  if (this.observer) this.observer.observe(img);
  else this.load(img);
};

LazyThumbnails.prototype.load = function (img) {
  var href = img.getAttribute('data-src');
  if (href && img.getAttribute('src') !== href) img.src = href;
  if (this.observer) this.observer.unobserve(img);
};
