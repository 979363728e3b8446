// Entry of Presenter.js: draws the book viewer where its script tag stands (or over the
// whole page) and reads the book from files/userconfig beside the script.

startViewer(function (root, base, bridge) {
  var presenter = new Presenter(root, base, bridge);
  bridge.isPlaying = function () { return presenter.playing; };
  // The host's Play(): the book plays (again from the start once it has ended).
  bridge.addFunction('play', function () {
    if (!presenter.book) presenter.playRequested = true;
    else if (!presenter.playing) presenter.togglePlay();
  });
  presenter.load();
  return {
    state: function () { return presenter.state(); },
    goTo: function (page) { presenter.goTo(page - 1); },
    next: function () { presenter.next(); },
    previous: function () { presenter.previous(); },
    play: function () { if (!presenter.playing) presenter.togglePlay(); },
    pause: function () { presenter.setPlaying(false); },
    toggleFullscreen: function () { presenter.toggleFullscreen(); },
    setTimeScale: function (scale) { presenter.timeScale = scale; }
  };
});
