#include "editor/publish/template_engine.h"

#include <QIODevice>
#include <algorithm>
#include <stdexcept>
#include <string_view>

#include "platform/ascii_case.h"

namespace {

const QByteArray kStartDelimiter = "${";
const char kEndDelimiter = '}';

std::string_view View(const QByteArray& bytes) { return {bytes.constData(), static_cast<std::size_t>(bytes.size())}; }

bool SameKey(const QByteArray& a, const QByteArray& b) { return platform::SameText(View(a), View(b)); }

// Blanks and control characters go at both ends.
QByteArray TrimControls(const QByteArray& text) {
  const std::string_view trimmed = platform::TrimControl(View(text));
  return QByteArray(trimmed.data(), static_cast<qsizetype>(trimmed.size()));
}

}  // namespace

qsizetype TStrKeyAndValue::IndexOf(const QByteArray& key) const {
  const auto found = std::find_if(keys_.begin(), keys_.end(), [&](const QByteArray& k) { return SameKey(k, key); });
  return found == keys_.end() ? -1 : found - keys_.begin();
}

void TStrKeyAndValue::SetValue(const QByteArray& key, const QByteArray& value) {
  const qsizetype index = IndexOf(key);
  if (index >= 0) {
    values_[index] = value;
    return;
  }
  keys_.append(key);
  values_.append(value);
}

QByteArray TStrKeyAndValue::GetValue(const QByteArray& key) const {
  const qsizetype index = IndexOf(key);
  return index >= 0 ? values_[index] : QByteArray();
}

void TStrKeyAndValue::ClearValues() {
  keys_.clear();
  values_.clear();
}

void TTemplate::LoadTemplate(const QString& fileName) {
  stream_.reset();
  auto file = std::make_unique<QFile>(fileName);
  if (!file->open(QIODevice::ReadOnly)) {
    throw std::runtime_error(
        QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, file->errorString()).toStdString());
  }
  stream_ = std::move(file);
  ClearKeys();
  ParseStream(*stream_);
}

void TTemplate::ParseStream(QIODevice& stream) {
  const QByteArray buffer = stream.readAll();
  bool inPlaceholder = false;
  qsizetype braceIndex = -1;
  bool closeFound = false;
  qsizetype closeIndex = -1;
  QByteArray keyText;

  for (qsizetype i = 0; i < buffer.size(); ++i) {
    const char c = buffer[i];
    if (c == '$') {
      if (buffer.mid(i, kStartDelimiter.size()) == kStartDelimiter) {
        inPlaceholder = true;
        braceIndex = i + 1;
        keyText.clear();
        closeFound = false;
        closeIndex = -1;
      }
    } else if (c == kEndDelimiter) {
      if (inPlaceholder) {
        closeFound = true;
        closeIndex = i;
      }
    } else if (c == '\r' || c == '\n') {
      // A placeholder cannot span lines.
      inPlaceholder = false;
      braceIndex = -1;
      closeFound = false;
      closeIndex = -1;
    }
    if (inPlaceholder && i > braceIndex && i != closeIndex) keyText.append(c);
    if (inPlaceholder && closeFound) {
      AddKey(TrimControls(keyText), braceIndex - 1, closeIndex);
      inPlaceholder = false;
      braceIndex = -1;
      closeFound = false;
      closeIndex = -1;
      keyText.clear();
    }
  }
}

void TTemplate::AddKey(const QByteArray& key, qsizetype start, qsizetype end) {
  if (!key.isEmpty()) keys_.push_back({key, start, end});
}

void TTemplate::ClearKeys() { keys_.clear(); }

QByteArray TTemplate::Render() {
  if (!stream_ || !stream_->seek(0)) return {};
  const QByteArray text = stream_->readAll();
  QByteArray result;
  qsizetype from = 0;
  for (const TKeyEntry& entry : keys_) {
    result += text.mid(from, entry.StartPos - from);
    result += GetValue(entry.Key);
    from = entry.EndPos + 1;
  }
  result += text.mid(from);
  return result;
}
