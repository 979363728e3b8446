// The movie's side of its host program. It exists before any script of the movie runs:
//   leafcastHost.fscommand(command, args)  tells the host a command (for example
//                                          "fullscreen", "true")
//   leafcastHost.setPlaying(playing)       tells the host whether the movie is playing
//   leafcastHost.addCallback(name, fn)     lets the host call fn by name: the host
//                                          sends an <invoke name="..."> request and
//                                          gets the result back as XML
// A callback named "play" is what the host's Play() runs. The build puts the call format
// (InvokeCodec, invoke_codec.js) in the scope around this script.
(function () {
  "use strict";
  if (window.leafcastHost)
    return;

  var bridge = null;
  var waiting = [];
  var callbacks = Object.create(null);

  function toBridge(call) {
    if (bridge)
      call(bridge);
    else
      waiting.push(call);
  }

  window.leafcastHost = Object.freeze({
    fscommand: function (command, args) {
      var text = args === undefined || args === null ? "" : String(args);
      toBridge(function (b) { b.fscommand(String(command), text); });
    },
    setPlaying: function (playing) {
      toBridge(function (b) { b.setPlaying(!!playing); });
    },
    addCallback: function (name, fn) {
      callbacks[String(name)] = fn;
    },
    invoke: function (request) {
      var call = InvokeCodec.decodeRequest(request);
      var fn = call ? callbacks[call.name] : null;
      if (typeof fn !== "function")
        return InvokeCodec.encodeResult(undefined);
      try {
        return InvokeCodec.encodeResult(fn.apply(null, call.args));
      } catch (error) {
        console.error(String(error));
        return InvokeCodec.encodeResult(undefined);
      }
    },
    play: function () {
      var fn = callbacks.play;
      if (typeof fn === "function")
        fn();
    }
  });

  new QWebChannel(qt.webChannelTransport, function (channel) {
    bridge = channel.objects.leafcastBridge;
    var calls = waiting;
    waiting = [];
    calls.forEach(function (call) { call(bridge); });
  });
})();
