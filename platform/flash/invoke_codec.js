// The call format between a program and the movie it hosts. The program asks for a function
// of the movie by name:
//   <invoke name="reload" returntype="xml"><arguments><string>x</string></arguments></invoke>
// and gets the result back as one element: <string>, <number>, <true/>, <false/>, <null/> or
// <undefined/>. The programs' movie host (movie_host.js) and the viewer, which answers the
// same requests where no program hosts it, are both built with this one copy: the viewer
// imports it as a module, the host's build puts it in the host script's scope without its
// "export".
export const InvokeCodec = (function () {
  function argumentValue(node) {
    switch (node.localName) {
      case 'string': return node.textContent;
      case 'number': return Number(node.textContent);
      case 'true': return true;
      case 'false': return false;
      case 'null': return null;
      default: return undefined;
    }
  }

  function escapeXml(text) {
    return String(text).replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
  }

  function firstChild(parent, name) {
    for (var node = parent ? parent.firstElementChild : null; node; node = node.nextElementSibling) {
      if (node.localName === name) return node;
    }
    return null;
  }

  return {
    // { name, args } of a request, or null when the text is no well-formed <invoke>.
    decodeRequest: function (request) {
      var doc = new DOMParser().parseFromString(String(request), 'application/xml');
      var invoke = doc.documentElement;
      if (!invoke || invoke.localName !== 'invoke' || doc.getElementsByTagName('parsererror').length) {
        return null;
      }
      var args = [];
      for (var node = (firstChild(invoke, 'arguments') || {}).firstElementChild; node; node = node.nextElementSibling) {
        args.push(argumentValue(node));
      }
      return { name: invoke.getAttribute('name'), args: args };
    },

    encodeResult: function (value) {
      if (value === undefined) return '<undefined/>';
      if (value === null) return '<null/>';
      if (value === true) return '<true/>';
      if (value === false) return '<false/>';
      if (typeof value === 'number') return '<number>' + value + '</number>';
      return '<string>' + escapeXml(value) + '</string>';
    }
  };
})();
