#include "editor/publish/html_page.h"

#include <QString>
#include <exception>
#include <filesystem>
#include <string_view>

#include "common/paths.h"
#include "common/private_folder.h"
#include "editor/publish/publish_names.h"
#include "editor/publish/template_engine.h"

void WriteHtmlPage(const std::string& templateName, const std::string& outputPath, const std::string& title) {
  WriteHtmlPageFrom(common::AppFilePath(templateName), outputPath, title);
}

void WriteHtmlPageFrom(const std::string& templatePath, const std::string& outputPath, const std::string& title) {
  TTemplate page;
  page.LoadTemplate(QString::fromStdString(templatePath));
  page.SetValue(kTitleKey, QByteArray::fromStdString(title));
  const QByteArray html = page.Render();
  common::SaveTextToFile(outputPath, std::string_view(html.constData(), static_cast<std::size_t>(html.size())));
}

std::string TemplatesFolder() {
  return common::AddBackslash(common::GetCommonAppDataFolder()) + "Corvale" + "/" + "qvl" + "/Templates/";
}

void CreateTemplatesFolder() {
  // Made folder by folder, each checked before the next is made in it: where "Corvale"
  // is a link, nothing is made in what it leads to (the start-up then refuses on it).
  try {
    CreateWorkFolder(common::GetCommonAppDataFolder(), "Corvale/qvl/Templates");
  } catch (const std::exception&) {
  }
}
