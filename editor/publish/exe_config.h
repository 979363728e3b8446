#pragma once

#include <QByteArray>
#include <QString>

// The window an EXE book opens, as the player reads it from "ExeConfig.xml".
struct ExeWindowSettings {
  QString caption;
  int mode = 1;     // 0 maximized, 1 window of the given size, 2 full screen
  QString width;    // digits as typed, possibly empty
  QString height;
};

namespace editor {
class TcdSettings;
}

// The values of PExeCaption, PExeWindowMode, PExeWindowWidth and PExeWindowHeight.
ExeWindowSettings ExeWindowSettingsFrom(const editor::TcdSettings& settings);

// The file's bytes: UTF-8, the caption in CDATA, no line breaks between elements.
QByteArray ExeConfigXml(const ExeWindowSettings& settings);

// Writes the file, replacing an existing one; throws std::runtime_error on failure.
void WriteExeConfig(const QString& path, const ExeWindowSettings& settings);
