#pragma once

#include <QtGlobal>

#include <string>

namespace player {

// The window an EXE book asks for, as the editor writes it into "ExeConfig.xml".
struct TExeConfig {
  std::string ExeCaption = "demo";
  int WindowOpenMode = 1;  // 0 maximized, 1 the size below, any other value full screen
  int WindowOpenWidth = 800;
  int WindowOpenHeight = 600;

  friend bool operator==(const TExeConfig&, const TExeConfig&) = default;
};

inline constexpr int kDefaultOpenMode = TExeConfig{}.WindowOpenMode;
inline constexpr int kDefaultOpenWidth = TExeConfig{}.WindowOpenWidth;
inline constexpr int kDefaultOpenHeight = TExeConfig{}.WindowOpenHeight;

// The editor writes a few hundred bytes; a larger file is no window settings of a book,
// and reading it whole could take more memory than the machine has.
inline constexpr qint64 kMaxExeConfigSize = 64 * 1024;

// Reads `ExeCaption` (the text of its CDATA section), `WindowOpenMode`, `WindowOpenWidth`
// and `WindowOpenHeight` below the document element `ExeConfig` into `config`. A number
// that is empty or no integer gives its default (1, 800, 600); an element that is missing
// leaves its value as it was. Returns empty, or what is wrong with the file (unreadable,
// too large, no XML, no `ExeConfig`); `config` is then unchanged.
std::string ReadExeConfig(const std::string& path, TExeConfig& config);

}  // namespace player
