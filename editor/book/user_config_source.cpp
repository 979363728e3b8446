/*
 * Copies the main window's state into a UserConfigInput. Pages pair page-list entries with book
 * steps by position, attachments are moved in, and the settings' UTF-8 strings become QString.
 */
#include "editor/book/user_config_source.h"

#include "editor/book/step_list.h"
#include "editor/settings/cd_settings.h"

namespace {

// The settings hold std::string in UTF-8, and fromStdString reads them as UTF-8.
QString Text(const std::string& utf8) { return QString::fromStdString(utf8); }

}  // namespace

UserConfigInput CollectUserConfigInput(const std::vector<UserConfigPageListEntry>& pageList, const lc::TStepList& steps,
                                       const editor::TcdSettings& settings,
                                       std::vector<UserConfigAttachment> attachments, const QString& logoDir) {
  UserConfigInput input;
  // Steps past the page list's length are never read. pictureSize stays empty, so the writer reads
  // each size from the file.
  for (size_t i = 0; i < pageList.size(); ++i) {
    const lc::TStepItems& step = *steps.GetStep(int(i));
    UserConfigPage page;
    page.picturePath = pageList[i].fileName;
    page.caption = pageList[i].caption;
    page.effectIndex = step.FEffectIndex;
    page.transitionTime = step.FTransitionTime;
    page.retainTime = step.FRetainTime;
    page.playTime = step.FPlayTime;
    page.playName = step.FPlayName;
    page.description = step.FDescription;
    input.pages.push_back(page);
  }
  // The attachments were taken by value, so they are moved rather than copied.
  input.attachments = std::move(attachments);
  UserConfigSettings& s = input.settings;
  s.logoWebSite = Text(settings.LogoWebSite);
  s.flashCaption = Text(settings.FlashCaption);
  s.presenterName = Text(settings.PresenterName);
  s.presenterEmail = Text(settings.PresenterEmail);
  s.presenterWebSite = Text(settings.PresenterWebSite);
  s.presenterInfo = Text(settings.PresenterInfo);
  s.showLogo = settings.ShowLogo;
  s.showAuthorInfo = settings.ShowAuthorInfo;
  s.showSlideList = settings.ShowSlideList;
  input.logoDir = logoDir;
  return input;
}
