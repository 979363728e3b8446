// Fetches files/userconfig/UserConfig.xml beside the viewer. Browsers refuse to read a
// local file from a page opened from disk, so the editor also writes UserConfig.js,
// which hands the same XML over as a string; it is tried when the XML cannot be read.

export const CONFIG_XML = 'files/userconfig/UserConfig.xml';
const CONFIG_SCRIPT = 'files/userconfig/UserConfig.js';
const CONFIG_SCRIPT_GLOBAL = 'LeafcastUserConfig';

function readTextFile(url, done) {
  var request = new XMLHttpRequest();
  var finished = false;
  function finish(error, text) {
    if (finished) return;
    finished = true;
    done(error, text);
  }
  try {
    request.open('GET', url, true);
    request.overrideMimeType('text/xml; charset=utf-8');
  } catch (e) {
    finish(e);
    return;
  }
  request.onload = function () {
    // Local files answer with status 0.
    var ok = (request.status >= 200 && request.status < 300) ||
             (request.status === 0 && request.responseText);
    if (ok) finish(null, request.responseText);
    else finish(new Error('HTTP status ' + request.status));
  };
  request.onerror = function () { finish(new Error('cannot read ' + url)); };
  try {
    request.send();
  } catch (e) {
    finish(e);
  }
}

function readConfigScript(url, done) {
  var script = document.createElement('script');
  var previous = window[CONFIG_SCRIPT_GLOBAL];
  delete window[CONFIG_SCRIPT_GLOBAL];
  script.onload = function () {
    var text = window[CONFIG_SCRIPT_GLOBAL];
    script.parentNode.removeChild(script);
    if (typeof text === 'string') done(null, text);
    else done(new Error(url + ' holds no configuration'));
    window[CONFIG_SCRIPT_GLOBAL] = previous;
  };
  script.onerror = function () {
    script.parentNode.removeChild(script);
    window[CONFIG_SCRIPT_GLOBAL] = previous;
    done(new Error('cannot read ' + url));
  };
  script.src = url;
  (document.head || document.documentElement).appendChild(script);
}

// The effect preview asks for a fresh copy on each read: the editor rewrites its file
// between reads. A book's configuration is cached like any other file of the book.
function configUrl(path, base, fresh) {
  var url = new URL(path, base);
  if (fresh) url.search = 't=' + Date.now();
  return url.href;
}

export function loadConfigText(base, fresh, done) {
  readTextFile(configUrl(CONFIG_XML, base, fresh), function (error, text) {
    if (!error) {
      done(null, text);
      return;
    }
    readConfigScript(configUrl(CONFIG_SCRIPT, base, fresh), function (scriptError, scriptText) {
      if (scriptError) done(error);
      else done(null, scriptText);
    });
  });
}
