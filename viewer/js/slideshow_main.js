// Entry of SlideShow.js: the effect preview shown beside the editor's effect list.

import slideshowStyle from '../css/slideshow.css';
import stageStyle from '../css/stage.css';

import {SlideShow} from './slideshow.js';
import {startViewer} from './start.js';

startViewer(function(root, base, bridge) {
  var show = new SlideShow(root, base, bridge);
  bridge.addFunction('reload', function() { show.reload(); });
  bridge.isPlaying = function() { return show.playing; };
  show.load();
  return {state: function() { return show.state(); }, setTimeScale: function(scale) { show.timeScale = scale; }};
}, stageStyle + slideshowStyle);
