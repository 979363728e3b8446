// Which addresses the viewer follows. Links typed by the book's author may lack a scheme
// ("www.example.com") or use backslashes ("http:\\host"); only web and mail addresses are
// ever made clickable, and media paths must stay relative to the viewer's folder.

const FOLLOWED_SCHEMES = { 'http:': true, 'https:': true, 'mailto:': true };
const SCHEME_PATTERN = /^[a-z][a-z0-9+.\-]*:/i;

export function externalHref(text) {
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

export function mailHref(text) {
  var typed = String(text || '').trim();
  if (!typed) return null;
  return bareMailHref(typed.replace(/^mailto:/i, ''));
}

// Percent escapes a web server may decode in a path, one round of them. Single bytes are
// enough to judge by: separators, dots and control characters are single bytes.
const PERCENT_ESCAPE = /%([0-9a-f]{2})/gi;
// Far more rounds than any path of a book needs; a path still decoding after them is refused.
const DECODING_ROUNDS = 8;

// Whether a path relative to the book's folder stays inside that folder however it is read:
// as written and after every further percent-decoding a web server may apply ("%2f" and
// "%5c" are separators to some servers, and some decode twice), with backslashes read as
// slashes, and with the tabs and line ends that the address parser drops from the text as
// written left out (decoded ones reach the server). No reading may start
// at the root, hold a control character or a part of dots and blanks with two dots or more
// (some systems drop the blanks and trailing dots of a name).
function staysInBook(path) {
  var reading = String(path).replace(/[\t\n\r]/g, '');
  for (var round = 0; round <= DECODING_ROUNDS; round++) {
    var plain = reading.replace(/\\/g, '/');
    if (!plain || plain.charAt(0) === '/' || /[\u0000-\u001f\u007f]/.test(plain)) return false;
    var parts = plain.split('/');
    for (var i = 0; i < parts.length; i++) {
      if (/^[\s.]*\.[\s.]*\.[\s.]*$/.test(parts[i])) return false;
    }
    var decoded = plain.replace(PERCENT_ESCAPE, function (escape, hex) {
      return String.fromCharCode(parseInt(hex, 16));
    });
    if (decoded === plain) return true;
    reading = decoded;
  }
  return false;
}

// A path from the configuration ("./files/normalpic/1.jpg") as an address below base's
// folder. The path is judged by `staysInBook`, and the address as the engine reads it:
// whatever leaves the book's folder is refused, also when the book is served from a web
// server.
export function mediaHref(path, base) {
  var typed = String(path || '').trim().replace(/\\/g, '/');
  if (!typed || typed.charAt(typed.length - 1) === '/') return null;
  if (SCHEME_PATTERN.test(typed) || !staysInBook(typed)) return null;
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

export function lastPathPart(path) {
  var parts = String(path || '').trim().split(/[\\/]/);
  return parts[parts.length - 1];
}

// File attachments are published in files/attachment under their own name, which the
// address carries escaped: a server reads it back with its first decoding.
export function attachmentHref(attachment, base) {
  if (attachment.type === 'file') {
    var name = lastPathPart(attachment.path);
    if (!name || name === '.' || !staysInBook('files/attachment/' + name)) return null;
    return new URL('files/attachment/' + encodeURIComponent(name), base).href;
  }
  return externalHref(attachment.path);
}
