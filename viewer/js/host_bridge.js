// Talks to a program that hosts the viewer in its web view. The host offers an object
// named "viewerHost" on the page's Qt web channel; through it the viewer sends its
// commands (fsCommand) and its playing state (playingChanged). The host calls into the
// viewer through LeafcastViewer.callFunction (an ExternalInterface-style XML request)
// and LeafcastViewer.isPlaying(). In an ordinary browser there is no host and the
// viewer uses the browser's own facilities instead.

var HOST_OBJECT = 'viewerHost';
var WEB_CHANNEL_SCRIPT = 'qrc:///qtwebchannel/qwebchannel.js';

function HostBridge() {
  this.host = null;
  this.queue = [];
  this.embedded = !!(window.qt && window.qt.webChannelTransport);
  this.functions = {};
  if (this.embedded) this.connect();
}

HostBridge.prototype.connect = function () {
  var self = this;
  function open() {
    /* global QWebChannel */
    new QWebChannel(window.qt.webChannelTransport, function (channel) {
      self.host = channel.objects[HOST_OBJECT] || null;
      var waiting = self.queue;
      self.queue = [];
      waiting.forEach(function (call) { self.send(call[0], call[1]); });
    });
  }
  if (typeof QWebChannel === 'function') {
    open();
    return;
  }
  var script = document.createElement('script');
  script.src = WEB_CHANNEL_SCRIPT;
  script.onload = open;
  script.onerror = function () { self.embedded = false; self.queue = []; };
  (document.head || document.documentElement).appendChild(script);
};

HostBridge.prototype.send = function (method, args) {
  if (!this.embedded) return;
  if (!this.host) {
    this.queue.push([method, args]);
    return;
  }
  if (typeof this.host[method] === 'function') this.host[method].apply(this.host, args);
};

HostBridge.prototype.fsCommand = function (command, argument) {
  this.send('fsCommand', [String(command), String(argument)]);
};

HostBridge.prototype.playingChanged = function (playing) {
  this.send('playingChanged', [!!playing]);
};

// Functions the host may call by name, as a movie offers them to its container.
HostBridge.prototype.addFunction = function (name, fn) {
  this.functions[name] = fn;
};

function invokeArgument(node) {
  switch (node.localName) {
    case 'string': return node.textContent;
    case 'number': return Number(node.textContent);
    case 'true': return true;
    case 'false': return false;
    case 'null': return null;
    default: return undefined;
  }
}

function xmlEscape(text) {
  return String(text).replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
}

function invokeResult(value) {
  if (value === undefined) return '<undefined/>';
  if (value === null) return '<null/>';
  if (value === true) return '<true/>';
  if (value === false) return '<false/>';
  if (typeof value === 'number') return '<number>' + value + '</number>';
  return '<string>' + xmlEscape(value) + '</string>';
}

// Answers a request such as
// <invoke name="reload" returntype="xml"><arguments><string>x</string></arguments></invoke>
HostBridge.prototype.callFunction = function (request) {
  var doc = new DOMParser().parseFromString(String(request), 'application/xml');
  var invoke = doc.documentElement;
  if (!invoke || invoke.localName !== 'invoke' || doc.getElementsByTagName('parsererror').length) {
    return '<undefined/>';
  }
  var fn = Object.prototype.hasOwnProperty.call(this.functions, invoke.getAttribute('name'))
    ? this.functions[invoke.getAttribute('name')] : null;
  if (!fn) return '<undefined/>';
  var args = childElements(childElement(invoke, 'arguments')).map(invokeArgument);
  return invokeResult(fn.apply(null, args));
};
