// Talks to a program that hosts the viewer in its movie control. Such a host puts
// window.leafcastHost into the page before any script runs:
//   leafcastHost.fscommand(command, argument)  a command for the host ("fullscreen", "true")
//   leafcastHost.setPlaying(playing)           whether the viewer is playing
//   leafcastHost.addCallback(name, fn)         a function the host may call by name with an
//                                              XML invoke request ("reload", "play")
// In an ordinary browser there is no host and the viewer uses the browser's own
// facilities instead. LeafcastViewer.callFunction answers the same requests without a host.

function HostBridge() {
  this.host = window.leafcastHost || null;
  this.embedded = !!this.host;
  this.functions = {};
}

HostBridge.prototype.fsCommand = function (command, argument) {
  if (this.host) this.host.fscommand(String(command), String(argument));
};

HostBridge.prototype.playingChanged = function (playing) {
  if (this.host) this.host.setPlaying(!!playing);
};

// Functions the host may call by name, as a movie offers them to its container.
HostBridge.prototype.addFunction = function (name, fn) {
  this.functions[name] = fn;
  if (this.host) this.host.addCallback(name, fn);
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
  var name = invoke.getAttribute('name');
  var fn = Object.prototype.hasOwnProperty.call(this.functions, name) ? this.functions[name] : null;
  if (!fn) return '<undefined/>';
  var args = childElements(childElement(invoke, 'arguments')).map(invokeArgument);
  return invokeResult(fn.apply(null, args));
};
