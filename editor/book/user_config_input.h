#pragma once

#include "editor/book/attachment_list.h"

#include <QSize>
#include <QString>

#include <vector>

// What the viewer configuration is made from, as plain data: the main window fills it
// from the page list, the book's steps, the attachment list and the settings.

// One page: the page-list entry and the book step at the same position.
struct UserConfigPage {
  QString picturePath;  // the page list entry's file name: full path of the page picture
  QString caption;      // the page list entry's caption
  int effectIndex = 1;
  int transitionTime = 2;
  int retainTime = 3;
  int playTime = 0;
  QString playName;  // full path of the page's sound; empty without sound
  QString description;
  // The page picture's size as PictureSize reads it, when that was done already (the
  // rendering pass reads it beside each page); empty: read from the file when written.
  QSize pictureSize;
};

// One row of the attachment list, as shown.
using UserConfigAttachment = lc::AttachmentRow;

// The settings the configuration carries.
struct UserConfigSettings {
  QString logoWebSite;
  QString flashCaption;
  QString presenterName;
  QString presenterEmail;
  QString presenterWebSite;
  QString presenterInfo;
  bool showLogo = true;
  bool showAuthorInfo = true;
  bool showSlideList = true;
};

struct UserConfigInput {
  std::vector<UserConfigPage> pages;
  std::vector<UserConfigAttachment> attachments;
  UserConfigSettings settings;
  QString logoDir;  // folder holding logo.jpg and author.jpg
};
