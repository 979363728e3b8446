// Builds the book viewer's page: header with logo and title, the stage the book lies on,
// notes, the side panel with presenter card and slide list, and the control bar. Returns
// the parts the presenter fills and drives.

import { pageNumberLabel } from './config_reader.js';
import { clearChildren, el, icon, iconButton, setButtonLabel } from './dom.js';
import { attachmentHref, externalHref, mailHref, mediaHref } from './links.js';
import { setImage } from './picture_stage.js';

export function buildPresenterView(root) {
  var v = { root: root };
  root.classList.add('lcv-root', 'lcv-presenter');

  v.header = el('header', 'lcv-header');
  v.logoLink = el('a', 'lcv-logo');
  v.logoImg = el('img');
  v.logoImg.alt = 'Logo';
  v.logoLink.appendChild(v.logoImg);
  v.theme = el('h1', 'lcv-theme');
  v.header.appendChild(v.logoLink);
  v.header.appendChild(v.theme);

  v.body = el('div', 'lcv-body');
  v.main = el('main', 'lcv-main');
  v.stage = el('div', 'lcv-stage');
  v.stage.setAttribute('role', 'region');
  v.stage.setAttribute('aria-label', 'Page');
  v.message = el('div', 'lcv-message');
  v.message.setAttribute('role', 'status');
  v.stage.appendChild(v.message);
  v.soundButton = el('button', 'lcv-sound-button', 'Play with sound');
  v.soundButton.type = 'button';
  v.soundButton.insertBefore(icon('sound'), v.soundButton.firstChild);
  v.soundButton.hidden = true;
  v.pageTitle = el('h2', 'lcv-page-title');
  v.pageTitle.setAttribute('aria-live', 'polite');
  v.notes = el('section', 'lcv-notes');
  v.notes.setAttribute('aria-label', 'Notes');
  v.main.appendChild(v.stage);
  v.main.appendChild(v.soundButton);
  v.main.appendChild(v.pageTitle);
  v.main.appendChild(v.notes);

  v.side = el('aside', 'lcv-side');
  v.presenter = el('section', 'lcv-presenter-card');
  v.presenter.setAttribute('aria-label', 'Presenter');
  v.slides = el('nav', 'lcv-slides');
  v.slides.setAttribute('aria-label', 'Slides');
  v.slideList = el('ol', 'lcv-slide-list');
  v.slideList.setAttribute('role', 'listbox');
  v.slideList.setAttribute('aria-label', 'Slides');
  v.slides.appendChild(v.slideList);
  v.side.appendChild(v.presenter);
  v.side.appendChild(v.slides);
  v.body.appendChild(v.main);
  v.body.appendChild(v.side);

  v.bar = el('footer', 'lcv-bar');
  v.first = iconButton('first', 'First page', 'lcv-first');
  v.prev = iconButton('prev', 'Previous page');
  v.play = iconButton('play', 'Play', 'lcv-play');
  v.next = iconButton('next', 'Next page');
  v.counter = el('button', 'lcv-counter');
  v.counter.type = 'button';
  v.jump = el('input', 'lcv-page-jump');
  v.jump.type = 'number';
  v.jump.min = '1';
  v.jump.setAttribute('inputmode', 'numeric');
  v.jump.setAttribute('aria-label', 'Go to page');
  v.jump.hidden = true;
  v.progress = el('div', 'lcv-progress');
  v.progressFill = el('div', 'lcv-progress-fill');
  v.progress.appendChild(v.progressFill);
  v.notesButton = iconButton('notes', 'Hide notes');
  v.notesButton.setAttribute('aria-pressed', 'true');
  v.attachButton = iconButton('attachment', 'Attachments');
  v.attachButton.setAttribute('aria-haspopup', 'true');
  v.attachButton.setAttribute('aria-expanded', 'false');
  v.slidesButton = iconButton('slides', 'Slides', 'lcv-slides-button');
  v.slidesButton.setAttribute('aria-expanded', 'false');
  v.fullscreen = iconButton('fullscreen', 'Full screen');
  [v.first, v.prev, v.play, v.next, v.counter, v.jump, v.progress, v.notesButton, v.attachButton,
   v.slidesButton, v.fullscreen].forEach(function (part) { v.bar.appendChild(part); });

  v.attachPanel = el('div', 'lcv-attachments');
  v.attachPanel.setAttribute('role', 'dialog');
  v.attachPanel.setAttribute('aria-label', 'Attachments');
  v.attachPanel.hidden = true;
  v.attachTitle = el('h3', 'lcv-attachments-title', 'Attachments');
  v.attachList = el('ul', 'lcv-attachment-list');
  v.attachPanel.appendChild(v.attachTitle);
  v.attachPanel.appendChild(v.attachList);

  v.audio = el('audio', 'lcv-audio');
  v.audio.preload = 'auto';

  // Over the rest of the viewer while the side panel lies open as a drawer: a tap there
  // closes the drawer and reaches nothing beneath it.
  v.scrim = el('div', 'lcv-scrim');
  // The book's pages one to a sheet, made when the book is printed.
  v.printPages = el('div', 'lcv-print');

  [v.header, v.body, v.bar, v.scrim, v.attachPanel, v.audio, v.printPages].forEach(function (part) {
    root.appendChild(part);
  });
  return v;
}

// Logo, title, presenter card, slide list and attachments follow the book and its show flags.
export function fillBookParts(v, book, base, thumbnails, onSlide) {
  v.theme.textContent = book.theme;
  v.theme.hidden = !book.theme;
  v.stage.style.setProperty('--lcv-desk', book.background);

  var logoHref = mediaHref(book.logo.image, base);
  v.logoLink.hidden = !book.showLogo || !logoHref;
  setImage(v.logoImg, logoHref, book.logo.width, book.logo.height);
  v.logoImg.onerror = function () { v.logoLink.hidden = true; };
  var logoTarget = externalHref(book.logo.link);
  if (logoTarget) {
    v.logoLink.href = logoTarget;
    v.logoLink.target = '_blank';
    v.logoLink.rel = 'noopener noreferrer';
    v.logoLink.title = logoTarget;
  } else {
    v.logoLink.removeAttribute('href');
  }

  fillPresenterCard(v.presenter, book.presenter, base);
  v.presenter.hidden = !book.showPresenter;

  clearChildren(v.slideList);
  clearChildren(v.printPages);
  v.currentSlide = -1;
  v.slideStop = -1;
  v.slideItems = book.pages.map(function (page, i) {
    var item = el('li', 'lcv-slide');
    item.setAttribute('role', 'none');
    var button = el('button', 'lcv-slide-button');
    button.type = 'button';
    button.setAttribute('role', 'option');
    button.setAttribute('aria-selected', 'false');
    button.setAttribute('data-index', String(i));
    button.tabIndex = i === 0 ? 0 : -1;
    var thumb = el('img', 'lcv-thumb');
    thumb.alt = '';
    thumb.loading = 'lazy';
    setImage(thumb, null, page.thumb.width, page.thumb.height);
    thumbnails.add(thumb, mediaHref(page.thumb.image, base));
    thumb.onerror = function () { thumb.hidden = true; };
    var label = el('span', 'lcv-slide-label');
    // A page called by its number shows the number once.
    if (page.label !== pageNumberLabel(i)) label.appendChild(el('span', 'lcv-slide-number', String(i + 1)));
    label.appendChild(el('span', 'lcv-slide-title', page.label));
    button.appendChild(thumb);
    button.appendChild(label);
    button.setAttribute('aria-label', page.label === pageNumberLabel(i) ? page.label
                                                                         : 'Page ' + (i + 1) + ': ' + page.label);
    button.addEventListener('click', function () { onSlide(i); });
    item.appendChild(button);
    v.slideList.appendChild(item);
    return button;
  });
  v.slides.hidden = !book.showSlideList;
  v.slidesButton.hidden = !book.showSlideList && !book.showPresenter;
  setButtonLabel(v.slidesButton, book.showSlideList ? 'Slides' : 'Presenter');
  v.root.classList.toggle('lcv-no-side', !book.showSlideList && !book.showPresenter);

  clearChildren(v.attachList);
  book.attachments.forEach(function (attachment) {
    var item = el('li', 'lcv-attachment');
    var href = attachmentHref(attachment, base);
    var link = el(href ? 'a' : 'span', 'lcv-attachment-link');
    link.appendChild(icon(attachment.type === 'file' ? 'file' : 'link'));
    link.appendChild(el('span', null, attachment.title || attachment.path));
    if (href) {
      link.href = href;
      link.target = '_blank';
      link.rel = 'noopener noreferrer';
    } else {
      link.classList.add('lcv-unavailable');
      link.title = 'This address cannot be opened';
    }
    item.appendChild(link);
    v.attachList.appendChild(item);
  });
  v.attachButton.hidden = book.attachments.length === 0;
}

// Marks the slide of the page read and scrolls the list to it. While the reader moves
// about the list with the keys, the entry in focus stays the list's stop.
export function markCurrentSlide(v, index) {
  var items = v.slideItems || [];
  var old = items[v.currentSlide];
  if (old && v.currentSlide !== index) {
    old.removeAttribute('aria-current');
    old.setAttribute('aria-selected', 'false');
  }
  var button = items[index];
  v.currentSlide = button ? index : -1;
  if (!button) return;
  button.setAttribute('aria-current', 'page');
  button.setAttribute('aria-selected', 'true');
  if (!v.slideList.contains(document.activeElement)) setSlideStop(v, index);
  scrollSlideIntoList(v, button);
}

// The one entry of the slide list that Tab reaches.
export function setSlideStop(v, index) {
  var items = v.slideItems || [];
  if (!items[index] || v.slideStop === index) return;
  if (items[v.slideStop]) items[v.slideStop].tabIndex = -1;
  else if (items[0] && index !== 0) items[0].tabIndex = -1;
  items[index].tabIndex = 0;
  v.slideStop = index;
}

export function focusSlide(v, index) {
  var button = (v.slideItems || [])[index];
  if (!button) return;
  setSlideStop(v, index);
  button.focus({ preventScroll: true });
  scrollSlideIntoList(v, button);
}

// The index of the slide entry that holds `node`, or -1.
export function slideIndexOf(node) {
  var button = node && node.closest ? node.closest('.lcv-slide-button') : null;
  return button ? parseInt(button.getAttribute('data-index'), 10) : -1;
}

// Scrolls the list alone: scrolling the entry into view would also scroll the viewer and
// any page the viewer is placed in.
function scrollSlideIntoList(v, button) {
  var list = v.slides;
  var top = button.getBoundingClientRect().top - list.getBoundingClientRect().top + list.scrollTop;
  var bottom = top + button.offsetHeight;
  if (top < list.scrollTop) list.scrollTop = top;
  else if (bottom > list.scrollTop + list.clientHeight) list.scrollTop = bottom - list.clientHeight;
}

function fillPresenterCard(card, presenter, base) {
  clearChildren(card);
  var photoHref = mediaHref(presenter.photo, base);
  if (photoHref) {
    var photo = el('img', 'lcv-photo');
    photo.alt = presenter.name ? 'Photo of ' + presenter.name : 'Presenter';
    setImage(photo, photoHref, presenter.width, presenter.height);
    photo.onerror = function () { photo.hidden = true; };
    card.appendChild(photo);
  }
  var text = el('div', 'lcv-presenter-text');
  if (presenter.name) text.appendChild(el('p', 'lcv-presenter-name', presenter.name));
  function addLink(className, label, href) {
    if (!label) return;
    var node = el(href ? 'a' : 'span', className, label);
    if (href) {
      node.href = href;
      node.target = '_blank';
      node.rel = 'noopener noreferrer';
    }
    text.appendChild(node);
  }
  addLink('lcv-presenter-email', presenter.email.trim(), mailHref(presenter.email));
  addLink('lcv-presenter-website', presenter.website.trim(), externalHref(presenter.website));
  card.appendChild(text);
  if (presenter.info) card.appendChild(el('p', 'lcv-presenter-info', presenter.info));
}

// The pictures of every page, one to a printed sheet. They load only when the book is
// printed; `done` is called once each has loaded or failed.
export function fillPrintPages(v, book, base, done) {
  if (!v.printPages.firstChild) {
    book.pages.forEach(function (page, i) {
      var sheet = el('div', 'lcv-print-page');
      var picture = el('img', 'lcv-print-picture');
      picture.alt = page.label || pageNumberLabel(i);
      picture.setAttribute('data-src', mediaHref(page.image, base) || '');
      sheet.appendChild(picture);
      v.printPages.appendChild(sheet);
    });
  }
  var pictures = Array.prototype.slice.call(v.printPages.querySelectorAll('img'));
  var waiting = pictures.length + 1;
  function one() {
    if (--waiting === 0 && done) done();
  }
  pictures.forEach(function (picture) {
    var href = picture.getAttribute('data-src');
    if (!href) { one(); return; }
    if (picture.getAttribute('src') === href && picture.complete) { one(); return; }
    picture.addEventListener('load', one, { once: true });
    picture.addEventListener('error', one, { once: true });
    if (picture.getAttribute('src') !== href) picture.src = href;
  });
  one();
}
