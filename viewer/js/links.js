// Which addresses the viewer follows. Links typed by the book's author may lack a scheme
// ("www.example.com") or use backslashes ("http:\\host"); only web and mail addresses are
// ever made clickable, and media paths must stay relative to the viewer's folder.

var FOLLOWED_SCHEMES = { 'http:': true, 'https:': true, 'mailto:': true };
var SCHEME_PATTERN = /^[a-z][a-z0-9+.\-]*:/i;

function externalHref(text) {
  var typed = String(text || '').trim();
  if (!typed) return null;
  if (!SCHEME_PATTERN.test(typed)) typed = 'http://' + typed;
  var url;
  try {
    url = new URL(typed);
  } catch (e) {
    return null;
  }
  if (!FOLLOWED_SCHEMES[url.protocol]) return null;
  if (url.protocol === 'mailto:') return bareMailHref(typed.slice(typed.indexOf(':') + 1));
  if (!url.hostname) return null;
  return url.href;
}

// A mail address goes out bare, with at most its subject: other fields ("attach", "cc",
// "body" and the like) are never passed on, since some mail programs attach the local file
// such a field names. More than one address is no address.
function bareMailHref(text) {
  var address = String(text || '').trim();
  var query = '';
  var mark = address.indexOf('?');
  if (mark >= 0) {
    query = address.slice(mark + 1);
    address = address.slice(0, mark);
  }
  if (!/^[^\s@,;?&]+@[^\s@,;?&]+$/.test(address)) return null;
  var subject = new URLSearchParams(query).get('subject');
  return 'mailto:' + address + (subject ? '?subject=' + encodeURIComponent(subject) : '');
}

function mailHref(text) {
  var typed = String(text || '').trim();
  if (!typed) return null;
  return bareMailHref(typed.replace(/^mailto:/i, ''));
}

// A path from the configuration ("./files/normalpic/1.jpg") as an address below base's
// folder. No ".." part and no dot written as "%2e" is taken; and since the address parser
// drops tabs and line ends (".\t." is ".."), the address is also judged as the engine will
// read it: whatever leaves the book's folder is refused, also when the book is served from
// a web server.
function mediaHref(path, base) {
  var typed = String(path || '').trim().replace(/\\/g, '/');
  if (!typed || typed.charAt(typed.length - 1) === '/') return null;
  if (SCHEME_PATTERN.test(typed) || typed.charAt(0) === '/') return null;
  if (/%2e/i.test(typed) || typed.split('/').indexOf('..') >= 0) return null;
  var folder, url;
  try {
    folder = new URL('.', base);
    url = new URL(typed, base);
  } catch (e) {
    return null;
  }
  if (url.origin !== folder.origin || url.protocol !== folder.protocol) return null;
  if (url.pathname.indexOf(folder.pathname) !== 0 || url.pathname.length === folder.pathname.length) return null;
  if (url.pathname.charAt(url.pathname.length - 1) === '/') return null;
  return url.href;
}

function lastPathPart(path) {
  var parts = String(path || '').trim().split(/[\\/]/);
  return parts[parts.length - 1];
}

// File attachments are published in files/attachment under their own name.
function attachmentHref(attachment, base) {
  if (attachment.type === 'file') {
    var name = lastPathPart(attachment.path);
    if (!name || name === '.' || name === '..') return null;
    return new URL('files/attachment/' + encodeURIComponent(name), base).href;
  }
  return externalHref(attachment.path);
}
