/*
 * Looks for a case-insensitive match among the installed families first, then asks QFontInfo which
 * family the name actually resolves to.
 */
#include "editor/widgets/shown_font.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>

QString ShownFontFamily(const QString& stored) {
  if (stored.isEmpty()) return {};
  for (const QString& family : QFontDatabase::families())
    if (family.compare(stored, Qt::CaseInsensitive) == 0) return family;
  return QFontInfo(QFont(stored)).family();
}
