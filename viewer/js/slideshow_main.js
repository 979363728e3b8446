// Entry of SlideShow.js: the effect preview shown beside the editor's effect list.

startViewer(function (root, base, bridge) {
  var show = new SlideShow(root, base, bridge);
  bridge.addFunction('reload', function () { show.reload(); });
  bridge.isPlaying = function () { return show.playing; };
  show.load();
  return {
    state: function () { return show.state(); },
    setTimeScale: function (scale) { show.timeScale = scale; }
  };
});
