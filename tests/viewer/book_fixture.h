#pragma once

#include "editor/book/user_config_input.h"

#include <QColor>
#include <QSize>
#include <QString>
#include <QTemporaryDir>

#include <vector>

// A published book folder as the publish command lays it out: the page template, the
// viewer script and files/ with pictures, thumbnails, logo, photo, an attachment and the
// configuration written by WriteUserConfig.

struct FixturePage {
  QString title;
  QColor colour;
  int effect = 1;
  int transitionTime = 1;
  int retainTime = 2;
  QString notes;
  // Narration: a WAV file of this many milliseconds; 0 for none, -1 for a file that is
  // named in the configuration but missing.
  int soundMilliseconds = 0;
  int playTime = 0;
};

struct BookOptions {
  std::vector<FixturePage> pages;
  std::vector<UserConfigAttachment> attachments;
  UserConfigSettings settings;
  QString htmlTitle = QStringLiteral("Quarterly review");
  QSize pageSize = QSize(960, 720);
};

// `count` pages without titles (so called by their number), upright when `upright`, small
// pictures for speed.
BookOptions NumberedBook(int count, bool upright);

// Three pages with a presenter, a logo and two attachments; everything shown.
BookOptions ThreePageBook();

class BookFixture {
 public:
  explicit BookFixture(const BookOptions& options);

  QString folder() const { return dir_.path(); }
  QString htmlPath() const;
  // Replaces the configuration by a hand-written one (and drops UserConfig.js).
  void ReplaceConfig(const QByteArray& xml);
  // Copies the effect preview of the program folder here and returns its folder.
  static bool CopyEffectPreview(const QString& target);

 private:
  QTemporaryDir dir_;
};
