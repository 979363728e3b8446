/*
 * Works out where each kind of book is published and checks a book file name. It also tells
 * whether replacing a target would delete a folder that must stay.
 */
#include "editor/publish/publish_target.h"

#include <QFileInfo>

namespace {

QString WithSlash(const QString& folder) {
  // An empty folder stays empty, so the target is then the bare name.
  return folder.isEmpty() || folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

}  // namespace

QString PublishTarget(int flashType, const QString& savePath, const QString& fileName) {
  switch (flashType) {
    case kHtmlFolderBook:
      return WithSlash(savePath) + QLatin1String(kHtmlBookFolder);
    case kZipBook:
      return WithSlash(savePath) + fileName + QStringLiteral(".zip");
    case kExeBook:
      return WithSlash(savePath) + fileName + QStringLiteral(".exe");
    // An unknown book type answers an empty path.
    default:
      return {};
  }
}

QString PublishedFolder(int flashType, const QString& savePath) {
  return flashType == kHtmlFolderBook ? PublishTarget(flashType, savePath, {}) : savePath;
}

bool IsPublishFileName(const QString& fileName) {
  return !fileName.trimmed().isEmpty() && !fileName.contains(QLatin1Char('/')) && !fileName.contains(QChar(0));
}

bool HoldsKeptFolder(const QString& target, const QStringList& kept) {
  const QString replaced = QFileInfo(target).canonicalFilePath();
  if (replaced.isEmpty()) return false;  // nothing there, nothing deleted
  for (const QString& folder : kept) {
    const QString held = QFileInfo(folder).canonicalFilePath();
    // Comparing with a slash added keeps "/a/bc" from counting as inside "/a/b", while "/a/b/c"
    // does.
    if (!held.isEmpty() && (held == replaced || held.startsWith(WithSlash(replaced)))) return true;
  }
  return false;
}
