// Talks to a program that hosts the viewer in its movie control. Such a host puts
// window.leafcastHost into the page before any script runs:
//   leafcastHost.fscommand(command, argument)  a command for the host ("fullscreen", "true")
//   leafcastHost.setPlaying(playing)           whether the viewer is playing
//   leafcastHost.addCallback(name, fn)         a function the host may call by name with an
//                                              XML invoke request ("reload", "play")
// In an ordinary browser there is no host and the viewer uses the browser's own
// facilities instead. LeafcastViewer.callFunction answers the same requests without a host.

import { InvokeCodec } from '../../platform/flash/invoke_codec.js';

export function HostBridge() {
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

// Answers a request such as
// <invoke name="reload" returntype="xml"><arguments><string>x</string></arguments></invoke>
HostBridge.prototype.callFunction = function (request) {
  var call = InvokeCodec.decodeRequest(request);
  if (!call) return InvokeCodec.encodeResult(undefined);
  var fn = Object.prototype.hasOwnProperty.call(this.functions, call.name) ? this.functions[call.name] : null;
  if (!fn) return InvokeCodec.encodeResult(undefined);
  return InvokeCodec.encodeResult(fn.apply(null, call.args));
};
