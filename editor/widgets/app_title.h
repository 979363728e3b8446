#pragma once

#include <QString>

// The product's display name: the application title, the main window's caption, the
// name of the single-instance lock and the caption of the last-resort error box.
inline constexpr char kAppTitle[] = "Leafcast";

// The maker's pages behind the Help menu and the product button of the tool bar.
inline constexpr char kProductPageUrl[] = "https://www.example.com/leafcast/";
inline constexpr char kHomePageUrl[] = "https://www.example.com/";
inline constexpr char kContactPageUrl[] = "https://www.example.com/contact/";
// Caption of the product button.
inline constexpr char kProductButtonCaption[] = "Leafcast Online";

// The application title of the running editor: kAppTitle, and after a project was opened or
// saved kAppTitle + " - " + its file name. It is the main window's caption and the caption of
// the editor's questions. It is not the desktop's display name of the application, which the
// desktop would append to the title of every window, the main window's and each dialog's.
QString ApplicationTitle();
void SetApplicationTitle(const QString& title);
