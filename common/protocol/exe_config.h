#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <string>

// "ExeConfig.xml": the window an EXE book opens. The editor writes it into the book's
// archive and the player reads it back; both go through this one writer and reader.
namespace protocol {

// The file's name, beside the book's page in the archive and in the folder it is unpacked to.
inline constexpr char kExeConfigFileName[] = "ExeConfig.xml";

// What the editor writes: the size fields as the user typed them, possibly empty.
struct ExeWindowSettings {
  QString caption;
  int mode = 1;  // 0 maximized, 1 window of the given size, 2 full screen
  QString width;
  QString height;
};

// The file's bytes: UTF-8, the caption in CDATA, no line breaks between elements.
QByteArray ExeConfigXml(const ExeWindowSettings& settings);

// The same document with every value given as the text of its element, as a hand-made or
// damaged file may hold it (a mode that is no number, say).
QByteArray ExeConfigXml(const QString& caption, const QString& mode, const QString& width, const QString& height);

// Writes the file, replacing an existing one; throws std::runtime_error on failure.
void WriteExeConfig(const QString& path, const ExeWindowSettings& settings);

// What the player reads.
inline constexpr int kDefaultOpenMode = 1;  // 0 maximized, 1 the size below, any other value full screen
inline constexpr int kDefaultOpenWidth = 800;
inline constexpr int kDefaultOpenHeight = 600;

struct TExeConfig {
  std::string ExeCaption = "demo";
  int WindowOpenMode = kDefaultOpenMode;
  int WindowOpenWidth = kDefaultOpenWidth;
  int WindowOpenHeight = kDefaultOpenHeight;

  friend bool operator==(const TExeConfig&, const TExeConfig&) = default;
};

// The editor writes a few hundred bytes; a larger file is no window settings of a book,
// and reading it whole could take more memory than the machine has.
inline constexpr qint64 kMaxExeConfigSize = 64 * 1024;

// Reads `ExeCaption` (the text of its CDATA section), `WindowOpenMode`, `WindowOpenWidth`
// and `WindowOpenHeight` below the document element `ExeConfig` into `config`. A number
// that is empty or no integer gives its default (1, 800, 600); an element that is missing
// leaves its value as it was. Returns empty, or what is wrong with the file (unreadable,
// too large, no XML, no `ExeConfig`); `config` is then unchanged.
std::string ReadExeConfig(const std::string& path, TExeConfig& config);

}  // namespace protocol
