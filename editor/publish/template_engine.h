#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <memory>
#include <vector>

class QIODevice;

// The HTML page of a book is its template with every "${key}" replaced by the key's value.
// Templates are handled as bytes, without conversion. Values are texts the user typed, never
// markup: where a placeholder stands in markup its value is HTML-escaped; inside a script
// element it is escaped for a quoted script string or template literal; in an event-handler
// attribute ("onload", ...) it is escaped for the script and then for the markup around it;
// plain texts come out as typed.

// One placeholder: the trimmed key, the index of its "$" and of its "}".
struct TKeyEntry {
  QByteArray Key;
  qsizetype StartPos = 0;
  qsizetype EndPos = 0;
};

// Values by key; keys compare without regard to ASCII case.
class TStrKeyAndValue {
 public:
  void SetValue(const QByteArray& key, const QByteArray& value);
  QByteArray GetValue(const QByteArray& key) const;  // empty when absent
  void ClearValues();

 private:
  qsizetype IndexOf(const QByteArray& key) const;

  QList<QByteArray> keys_;
  QList<QByteArray> values_;
};

class TTemplate {
 public:
  // Opens the file and records its placeholders; the file stays open for Render.
  // Throws std::runtime_error when it cannot be opened.
  void LoadTemplate(const QString& fileName);
  void ParseStream(QIODevice& stream);
  void AddKey(const QByteArray& key, qsizetype start, qsizetype end);
  void ClearKeys();

  void SetValue(const QByteArray& key, const QByteArray& value) { values_.SetValue(key, value); }
  QByteArray GetValue(const QByteArray& key) const { return values_.GetValue(key); }

  QByteArray Render();
  const std::vector<TKeyEntry>& Keys() const { return keys_; }

 private:
  std::unique_ptr<QFile> stream_;
  std::vector<TKeyEntry> keys_;
  TStrKeyAndValue values_;
};
