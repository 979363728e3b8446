#pragma once

// Names of the files a published book is made of, shared by the editor's outputs and the
// player that unpacks an EXE book.
inline constexpr char kPresenterFileName[] = "Presenter.js";
inline constexpr char kExeConfigFileName[] = "ExeConfig.xml";
inline constexpr char kExeArchiveFileName[] = "files.zip";
// The HTML page template, relative to the program folder, and its one placeholder.
inline constexpr char kPresenterTemplate[] = "Default/Presenter.html";
inline constexpr char kTitleKey[] = "index.title";
// The player program that every EXE book is a copy of, relative to the program folder.
inline constexpr char kPlayerProgram[] = "Preview/Preview.exe";
