/*
 * Loads the effect preview's XML configuration into a DOM and rewrites two child texts under each
 * picture's Normal element. It then saves through QSaveFile, so the file is replaced whole or not
 * at all.
 */
#include "editor/mainwindow/effect_preview_config.h"

#include <QDomDocument>
#include <QFile>
#include <QSaveFile>

namespace {

void SetChildText(QDomDocument& document, QDomElement& parent, const QString& name, const QString& text) {
  QDomElement child = parent.firstChildElement(name);
  // A missing child is appended as Normal's last child.
  if (child.isNull()) child = parent.appendChild(document.createElement(name)).toElement();
  while (child.hasChildNodes()) child.removeChild(child.firstChild());
  child.appendChild(document.createTextNode(text));
}

}  // namespace

bool WriteEffectPreviewConfig(const QString& path, int effect, int seconds) {
  QFile in(path);
  if (!in.open(QIODevice::ReadOnly)) return false;
  QDomDocument document;
  if (!document.setContent(&in)) return false;
  // Closed before QSaveFile opens the same path for writing.
  in.close();

  const QDomElement properties = document.documentElement();
  if (properties.tagName() != QLatin1String("Properties")) return false;
  const QDomElement pics = properties.firstChildElement(QStringLiteral("Pics"));
  if (pics.isNull()) return false;

  const QString e = QString::number(effect);
  const QString t = QString::number(seconds);
  for (QDomElement pic = pics.firstChildElement(); !pic.isNull(); pic = pic.nextSiblingElement()) {
    QDomElement normal = pic.firstChildElement(QStringLiteral("Normal"));
    if (normal.isNull()) continue;
    SetChildText(document, normal, QStringLiteral("SpecialEfficacy"), e);
    SetChildText(document, normal, QStringLiteral("TransitionTime"), t);
  }

  // The movie may read the file at any moment; it sees the old or the new one whole.
  QSaveFile out(path);
  if (!out.open(QIODevice::WriteOnly)) return false;
  // Serialised with two-space indentation; the file's original layout is not kept.
  const QByteArray text = document.toByteArray(2);
  // A short write skips commit, and QSaveFile then discards its temporary file, leaving the old
  // one in place.
  return out.write(text) == text.size() && out.commit();
}
