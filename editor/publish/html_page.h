#pragma once

#include <string>

// Renders the template `templateName` of the program folder with `title` for the key
// "index.title" and writes it to `outputPath` with CR LF line ends, replacing any file
// there. Throws std::runtime_error when the template cannot be read or the page written.
void WriteHtmlPage(const std::string& templateName, const std::string& outputPath, const std::string& title);
// The same with the template's full path, for a caller that knows its own program folder.
void WriteHtmlPageFrom(const std::string& templatePath, const std::string& outputPath, const std::string& title);

// The folder for the user's page templates, Corvale/qvl/Templates/ in the user's data
// folder, with trailing "/".
std::string TemplatesFolder();
// Makes that folder with every missing level; done once when the editor starts. Nothing
// reads it; later versions expect it to be there. A user without a data folder gets none
// (the main window reports that problem).
void CreateTemplatesFolder();
