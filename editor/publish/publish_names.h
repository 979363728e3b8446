#pragma once

// Names of the files a published book is made of, shared by the editor's outputs and the
// player that unpacks an EXE book.
inline constexpr char kPresenterFileName[] = "Presenter.js";
inline constexpr char kExeConfigFileName[] = "ExeConfig.xml";
inline constexpr char kExeArchiveFileName[] = "files.zip";
