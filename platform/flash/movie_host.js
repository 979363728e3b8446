// The movie's side of its host program. It exists before any script of the movie runs:
//   leafcastHost.fscommand(command, args)  tells the host a command (for example
//                                          "fullscreen", "true")
//   leafcastHost.setPlaying(playing)       tells the host whether the movie is playing
//   leafcastHost.addCallback(name, fn)     lets the host call fn by name: the host
//                                          sends an <invoke name="..."> request and
//                                          gets the result back as XML
// A callback named "play" is what the host's Play() runs.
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

  function decode(node) {
    switch (node.nodeName) {
      case "string": return node.textContent;
      case "number": return Number(node.textContent);
      case "true": return true;
      case "false": return false;
      case "null": return null;
      default: return undefined;
    }
  }

  function escapeXml(text) {
    return String(text).replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;");
  }

  function encode(value) {
    if (value === undefined) return "<undefined/>";
    if (value === null) return "<null/>";
    if (value === true) return "<true/>";
    if (value === false) return "<false/>";
    if (typeof value === "number") return "<number>" + value + "</number>";
    return "<string>" + escapeXml(value) + "</string>";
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
      var root = new DOMParser().parseFromString(String(request), "application/xml").documentElement;
      if (!root || root.nodeName !== "invoke")
        return "<undefined/>";
      var fn = callbacks[root.getAttribute("name")];
      if (typeof fn !== "function")
        return "<undefined/>";
      var args = [];
      var list = root.getElementsByTagName("arguments")[0];
      for (var node = list ? list.firstElementChild : null; node; node = node.nextElementSibling)
        args.push(decode(node));
      try {
        return encode(fn.apply(null, args));
      } catch (error) {
        console.error(String(error));
        return "<undefined/>";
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
