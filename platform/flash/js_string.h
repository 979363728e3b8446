#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QString>

// A JavaScript string literal holding `text`, to be put into a script we run in a page.
inline QString JsString(const QString& text) {
  const QByteArray json = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
  return QString::fromUtf8(json.mid(1, json.size() - 2));
}
