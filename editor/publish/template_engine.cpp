#include "editor/publish/template_engine.h"

#include <QIODevice>
#include <algorithm>
#include <cstdio>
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

// Where a placeholder stands in the page, as a browser's parser reads the template up to it.
enum class TPlace {
  Markup,        // element text or an attribute value
  Script,        // inside a script element
  EventHandler,  // the value of an event-handler attribute ("onload", "onclick", ...)
};

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
char Lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// Scans the template from its start to `pos`: tags and their attributes (quoted or not),
// comments and the text of script elements, which ends only at "</script".
TPlace PlaceAt(const QByteArray& text, qsizetype pos) {
  enum class State { Text, Comment, InTag, AttrName, AfterAttrName, BeforeValue, Value, ScriptText };
  State state = State::Text;
  QByteArray tag;        // lower-case name of the tag being read
  bool closing = false;  // "</tag"
  QByteArray attribute;  // lower-case name of the attribute being read
  char quote = 0;        // of the attribute value; 0 when unquoted
  const auto endTag = [&] { state = tag == "script" && !closing ? State::ScriptText : State::Text; };
  for (qsizetype i = 0; i < pos; ++i) {
    const char c = text[i];
    switch (state) {
      case State::Text:
        if (c != '<') break;
        if (text.mid(i, 4) == "<!--") {
          state = State::Comment;
          i += 3;
        } else if (const qsizetype name = i + 1 + (text.mid(i + 1, 1) == "/"); name < pos && IsLetter(text[name])) {
          closing = name == i + 2;
          i += closing ? 2 : 1;
          tag.clear();
          while (i < pos && !IsBlank(text[i]) && text[i] != '>' && text[i] != '/') tag += Lower(text[i++]);
          --i;
          state = State::InTag;
        }
        break;
      case State::Comment:
        if (text.mid(i, 3) == "-->") {
          state = State::Text;
          i += 2;
        }
        break;
      case State::ScriptText:
        if (text.mid(i, 8).toLower() == "</script") {
          tag = "script";
          closing = true;
          state = State::InTag;
          i += 7;
        }
        break;
      case State::InTag:
      case State::AfterAttrName:
        if (c == '>') {
          endTag();
        } else if (c == '=' && state == State::AfterAttrName) {
          state = State::BeforeValue;
        } else if (!IsBlank(c) && c != '/') {
          attribute = QByteArray(1, Lower(c));
          state = State::AttrName;
        }
        break;
      case State::AttrName:
        if (c == '=')
          state = State::BeforeValue;
        else if (c == '>')
          endTag();
        else if (IsBlank(c))
          state = State::AfterAttrName;
        else if (c == '/')
          state = State::InTag;
        else
          attribute += Lower(c);
        break;
      case State::BeforeValue:
        if (c == '"' || c == '\'') {
          quote = c;
          state = State::Value;
        } else if (c == '>') {
          endTag();
        } else if (!IsBlank(c)) {
          quote = 0;
          state = State::Value;
        }
        break;
      case State::Value:
        if (quote ? c == quote : IsBlank(c)) {
          state = State::InTag;
        } else if (!quote && c == '>') {
          endTag();
        }
        break;
    }
  }
  if (state == State::ScriptText) return TPlace::Script;
  if ((state == State::Value || state == State::BeforeValue) && attribute.startsWith("on")) return TPlace::EventHandler;
  return TPlace::Markup;
}

// A value put into markup (element text or an attribute): no tag, entity or quote of it can
// end what the template opened.
QByteArray HtmlEscaped(const QByteArray& value) {
  QByteArray out;
  out.reserve(value.size());
  for (const char c : value) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// A value put into a script, where the template quotes it as a string or a template literal:
// no quote, backquote, backslash or line end ends it, no "${" starts a substitution in it, and
// no "</script>" or "<!--" ends or hides the element.
QByteArray ScriptEscaped(const QByteArray& value) {
  QByteArray out;
  out.reserve(value.size());
  for (qsizetype i = 0; i < value.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(value[i]);
    // U+2028 and U+2029 (UTF-8 E2 80 A8/A9) end a line inside a string in older engines.
    if (c == 0xE2 && i + 2 < value.size() && static_cast<unsigned char>(value[i + 1]) == 0x80 &&
        (static_cast<unsigned char>(value[i + 2]) == 0xA8 || static_cast<unsigned char>(value[i + 2]) == 0xA9)) {
      out += static_cast<unsigned char>(value[i + 2]) == 0xA8 ? "\\u2028" : "\\u2029";
      i += 2;
      continue;
    }
    if (c < 0x20 || c == '"' || c == '\'' || c == '\\' || c == '<' || c == '>' || c == '&' || c == '`' || c == '$') {
      char code[7];
      std::snprintf(code, sizeof code, "\\u%04x", c);
      out += code;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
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
    const QByteArray value = GetValue(entry.Key);
    switch (PlaceAt(text, entry.StartPos)) {
      case TPlace::Markup:
        result += HtmlEscaped(value);
        break;
      case TPlace::Script:
        result += ScriptEscaped(value);
        break;
      // The page's parser undoes the markup escape before the handler's script is read.
      case TPlace::EventHandler:
        result += HtmlEscaped(ScriptEscaped(value));
        break;
    }
    from = entry.EndPos + 1;
  }
  result += text.mid(from);
  return result;
}
