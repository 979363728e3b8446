// Small DOM helpers. Everything that comes from a book's configuration goes into the
// page through textContent or attributes, never as markup.

export function el(tag, className, text) {
  var node = document.createElement(tag);
  if (className) node.className = className;
  if (text !== undefined && text !== null) node.textContent = String(text);
  return node;
}

const SVG_NS = 'http://www.w3.org/2000/svg';

// Icon shapes on a 24 x 24 grid; drawn in the current text colour.
const ICON_PATHS = {
  prev: 'M15.4 5.4 14 4l-8 8 8 8 1.4-1.4L8.8 12z',
  next: 'M8.6 18.6 10 20l8-8-8-8-1.4 1.4 6.6 6.6z',
  first: 'M6 5h2v14H6zM18.4 6.4 17 5l-7 7 7 7 1.4-1.4L12.8 12z',
  play: 'M8 5v14l11-7z',
  pause: 'M6 5h4v14H6zm8 0h4v14h-4z',
  replay: 'M12 5V1L7 6l5 5V7a6 6 0 1 1-6 6H4a8 8 0 1 0 8-8z',
  fullscreen: 'M5 14H3v7h7v-2H5zm-2-4h2V5h5V3H3zm16 9h-5v2h7v-7h-2zM14 3v2h5v5h2V3z',
  leaveFullscreen: 'M3 16h5v5h2v-7H3zm5-8H3v2h7V3H8zm6 13h2v-5h5v-2h-7zm2-13V3h-2v7h7V8z',
  notes: 'M4 4h16v2H4zm0 5h16v2H4zm0 5h10v2H4zm0 5h13v2H4z',
  attachment: 'M16.5 6v11.5a4 4 0 0 1-8 0V5a2.5 2.5 0 0 1 5 0v10.5a1 1 0 0 1-2 0V6H10v9.5a2.5 2.5 0 0 0 5 0V5a4 4 0 0 0-8 0v12.5a5.5 5.5 0 0 0 11 0V6z',
  slides: 'M3 5h8v6H3zm10 0h8v6h-8zM3 13h8v6H3zm10 0h8v6h-8z',
  link: 'M10.6 13.4a1 1 0 0 1 0-1.4l3.5-3.5a1 1 0 1 1 1.4 1.4L12 13.4a1 1 0 0 1-1.4 0zM8 18a4 4 0 0 1-2.8-6.8l2.1-2.1 1.4 1.4-2.1 2.1a2 2 0 0 0 2.8 2.8l2.1-2.1 1.4 1.4-2.1 2.1A4 4 0 0 1 8 18zm8.7-3.3-1.4-1.4 2.1-2.1a2 2 0 0 0-2.8-2.8l-2.1 2.1-1.4-1.4 2.1-2.1a4 4 0 0 1 5.7 5.7z',
  file: 'M6 2h8l6 6v14H6zm7 1.5V9h5.5z',
  sound: 'M3 9v6h4l5 5V4L7 9zm13.5 3A4.5 4.5 0 0 0 14 8v8a4.5 4.5 0 0 0 2.5-4zM14 3.2v2.1a7 7 0 0 1 0 13.4v2.1a9 9 0 0 0 0-17.6z',
  close: 'M18.3 5.7 16.9 4.3 12 9.2 7.1 4.3 5.7 5.7 10.6 10.6 5.7 15.5l1.4 1.4 4.9-4.9 4.9 4.9 1.4-1.4-4.9-4.9z'
};

export function icon(name) {
  var svg = document.createElementNS(SVG_NS, 'svg');
  svg.setAttribute('viewBox', '0 0 24 24');
  svg.setAttribute('aria-hidden', 'true');
  svg.setAttribute('focusable', 'false');
  svg.setAttribute('class', 'lcv-icon');
  var path = document.createElementNS(SVG_NS, 'path');
  path.setAttribute('d', ICON_PATHS[name] || '');
  svg.appendChild(path);
  return svg;
}

// A real button: it has a visible or spoken label and works with the keyboard.
export function iconButton(name, label, className) {
  var button = el('button', 'lcv-button' + (className ? ' ' + className : ''));
  button.type = 'button';
  button.appendChild(icon(name));
  setButtonLabel(button, label);
  return button;
}

export function setButtonIcon(button, name) {
  var old = button.querySelector('svg');
  var fresh = icon(name);
  if (old) button.replaceChild(fresh, old); else button.insertBefore(fresh, button.firstChild);
}

export function setButtonLabel(button, label) {
  button.setAttribute('aria-label', label);
  button.title = label;
}

export function clearChildren(node) {
  while (node.firstChild) node.removeChild(node.firstChild);
}

export function injectStyle(doc, id, cssText) {
  if (doc.getElementById(id)) return;
  var style = doc.createElement('style');
  style.id = id;
  style.textContent = cssText;
  (doc.head || doc.documentElement).appendChild(style);
}

// Where the viewer draws itself: the element that holds its script tag, or the whole
// page when the tag sits in <head> or directly in <body>.
export function mountPoint(script) {
  var parent = script && script.parentElement;
  if (!parent || parent === document.head || parent === document.documentElement ||
      parent === document.body) {
    return null;
  }
  return parent;
}
