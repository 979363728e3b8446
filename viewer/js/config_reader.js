// Reads the book configuration "UserConfig.xml" and the effect-preview configuration
// into plain objects. Unknown or missing elements give defaults, so an older or
// hand-edited file still plays as far as it makes sense.

import { lastPathPart } from './links.js';

function childElement(parent, name) {
  if (!parent) return null;
  for (var node = parent.firstElementChild; node; node = node.nextElementSibling) {
    if (node.localName === name) return node;
  }
  return null;
}

function childElements(parent, name) {
  var found = [];
  if (!parent) return found;
  for (var node = parent.firstElementChild; node; node = node.nextElementSibling) {
    if (name === undefined || node.localName === name) found.push(node);
  }
  return found;
}

function childText(parent, name) {
  var node = childElement(parent, name);
  return node ? node.textContent : '';
}

function childInt(parent, name, fallback) {
  var text = childText(parent, name).trim();
  if (!/^[+-]?\d{1,9}$/.test(text)) return fallback;
  return parseInt(text, 10);
}

function childFlag(parent, name, fallback) {
  var text = childText(parent, name).trim().toLowerCase();
  if (text === 'true' || text === '1') return true;
  if (text === 'false' || text === '0') return false;
  return fallback;
}

// The editor writes every "<" of notes and presenter information as "&lt;" so that a
// movie showing the text as markup still shows the character; we show text as text.
function unescapeLessThan(text) {
  return String(text).split('&lt;').join('<');
}

function parseColour(text, fallback) {
  var match = /^\s*(?:0x|#)([0-9a-f]{6})\s*$/i.exec(String(text));
  return match ? '#' + match[1].toLowerCase() : fallback;
}

function parseXml(xmlText, rootName) {
  var doc = new DOMParser().parseFromString(String(xmlText), 'application/xml');
  if (doc.getElementsByTagName('parsererror').length > 0) {
    throw new Error('The book configuration is not well-formed XML.');
  }
  var root = doc.documentElement;
  if (!root || root.localName !== rootName) {
    throw new Error('The book configuration has no ' + rootName + ' element.');
  }
  return root;
}

function readPage(ppt) {
  var normal = childElement(ppt, 'Normal');
  var thumb = childElement(ppt, 'Thumb');
  var sound = childElement(ppt, 'Sound');
  return {
    effect: childInt(normal, 'SpecialEfficacy', 1),
    transitionTime: childInt(normal, 'TransitionTime', 2),
    image: childText(normal, 'Imgpath'),
    title: childText(normal, 'Title'),
    notes: unescapeLessThan(childText(normal, 'Notes')),
    width: childInt(normal, 'Width', 0),
    height: childInt(normal, 'Height', 0),
    thumb: {
      image: childText(thumb, 'Imgpath'),
      width: childInt(thumb, 'Width', 0),
      height: childInt(thumb, 'Height', 0)
    },
    sound: {
      path: childText(sound, 'Path'),
      time: childInt(sound, 'Time', 3)
    }
  };
}

export function pageNumberLabel(index) {
  return 'Page ' + (index + 1);
}

// What a page is called. The editor's caption of a page is its picture's file name until
// the author gives it a title; such a page, or one without a title, is called by its
// place in the book.
function pageLabel(page, index) {
  var title = page.title.trim();
  var picture = lastPathPart(page.image).replace(/\.[^.]*$/, '');
  return !title || title === picture ? pageNumberLabel(index) : page.title;
}

export function parseUserConfig(xmlText) {
  var root = parseXml(xmlText, 'Properties');
  var basic = childElement(root, 'BasicInfo');
  var logo = childElement(root, 'Logo');
  var presenter = childElement(root, 'Presenter');
  return {
    theme: childText(basic, 'Theme'),
    background: parseColour(childText(basic, 'BackgroundColor'), '#666666'),
    autoplay: childFlag(basic, 'Autoplay', true),
    showLogo: childFlag(basic, 'ShowLogo', true),
    showPresenter: childFlag(basic, 'ShowPresenter', true),
    showSlideList: childFlag(basic, 'ShowSlideList', true),
    pages: childElements(childElement(root, 'Ppts'), 'Ppt').map(function (ppt, i) {
      var page = readPage(ppt);
      page.label = pageLabel(page, i);
      return page;
    }),
    attachments: childElements(childElement(root, 'Attachments'), 'Attachment').map(function (node) {
      return {
        type: childText(node, 'Type').trim().toLowerCase(),
        title: childText(node, 'Title'),
        path: childText(node, 'Pathname')
      };
    }),
    logo: {
      image: childText(logo, 'LogoPath'),
      link: childText(logo, 'Link'),
      width: childInt(logo, 'Width', 0),
      height: childInt(logo, 'Height', 0)
    },
    presenter: {
      name: childText(presenter, 'Name'),
      email: childText(presenter, 'Email'),
      website: childText(presenter, 'WebSite'),
      info: unescapeLessThan(childText(presenter, 'Info')),
      photo: childText(presenter, 'PhotoPath'),
      width: childInt(presenter, 'Width', 0),
      height: childInt(presenter, 'Height', 0)
    }
  };
}

// The effect preview: Properties/Pics/<any>/Normal with the effect, its time and a picture.
export function parseEffectPreviewConfig(xmlText) {
  var root = parseXml(xmlText, 'Properties');
  return {
    pictures: childElements(childElement(root, 'Pics')).map(function (pic) {
      var normal = childElement(pic, 'Normal');
      return {
        effect: childInt(normal, 'SpecialEfficacy', 1),
        transitionTime: childInt(normal, 'TransitionTime', 2),
        image: childText(normal, 'Imgpath'),
        width: childInt(normal, 'Width', 0),
        height: childInt(normal, 'Height', 0)
      };
    })
  };
}
