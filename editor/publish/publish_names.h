#pragma once

// Names of the files a published book is made of; the EXE book's window settings are named
// with their format (common/protocol/exe_config.h).
inline constexpr char kPresenterFileName[] = "Presenter.js";
inline constexpr char kExeArchiveFileName[] = "files.zip";
// The HTML page template, relative to the program folder, and its one placeholder.
inline constexpr char kPresenterTemplate[] = "Default/Presenter.html";
inline constexpr char kTitleKey[] = "index.title";
// The player program that every EXE book is a copy of, relative to the program folder.
inline constexpr char kPlayerProgram[] = "Preview/Preview.exe";
