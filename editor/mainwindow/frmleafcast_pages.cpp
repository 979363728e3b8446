// The page column of the main window: the page list controller and what it needs from
// the window.
#include "editor/mainwindow/frmleafcast.h"

#include "editor/mainwindow/page_list.h"
#include "editor/widgets/app_title.h"
#include "platform/ui/user_dialogs.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QTabWidget>

void Tfrmleafcast::CreatePageList() {
  lc::PageListState state{FStepList, FCurrentStep, FCurrentImage, FModified, FWorkDir, FModePicDir};

  lc::PageListUi ui;
  ui.ievMleft = ievMleft;
  ui.ievPreview = ievPreview;
  ui.mmoDescription = mmoDescription;
  ui.udTime = udTime;
  ui.edttime = edttime;
  ui.lstEffectLists = lstEffectLists;
  ui.cbbTransitionTime = cbbTransitionTime;
  ui.lblSlide = lblSlide;
  ui.lbdemo = lbdemo;
  ui.pbView = pbView;
  ui.pageTabs = pgc1;
  ui.tsAttachment = tsAttachment;
  ui.pageActions = {actSaveProject, actSaveProjectAs, actSelectTemplate, actPublish,
                    actRecord,      actOption,        actApplySelect,    actApplyall};
  ui.actRemoveLeft = actRemoveLeft;
  ui.actRemoveAll = actRemoveAll;
  ui.toolActions = {actSelect, actLine,      actArrowHeader, actRectangle, actOval,
                    actText,   actHighLight, actBlur,        actSequence};

  lc::PageListHooks hooks;
  hooks.Dialogs = &FDialogs;
  hooks.UpdateEffectPreview = [this] { FollowEffectPreview(); };
  hooks.ResetEffectControls = [this] { ResetEffectControls(); };
  hooks.UpdateEditActions = [this] { UpdateEditActions(); };
  // Every road that empties the page list leaves the project the pages came from.
  hooks.ResetCaption = [this] { ForgetProjectFile(); };
  hooks.CreateWorkFolders = [this] { CreateWorkFolders(); };
  // The attachment list stays when the pages go, and with it the files it names.
  hooks.FilesToKeep = [this] { return ListedAttachmentFiles(); };
  hooks.ShowError = [this](const QString& message) {
    FDialogs.ShowMessage(this, message, QString::fromUtf8(kAppTitle), MessageButtons::Ok, MessageIcon::Error);
  };

  FPageList = new lc::PageList(state, std::move(ui), std::move(hooks), this);
}

void Tfrmleafcast::ievMleftImageSelect(int index) { FPageList->ievMleftImageSelect(index); }

void Tfrmleafcast::UpdatePageActions() { FPageList->UpdatePageActions(); }

void Tfrmleafcast::UpdateToolActions() { FPageList->UpdateToolActions(); }

void Tfrmleafcast::ResetCaption() {
  SetApplicationTitle(QString::fromUtf8(kAppTitle));
  setWindowTitle(QString::fromUtf8(kAppTitle));
}

void Tfrmleafcast::ForgetProjectFile() {
  FHasProjectFile = false;
  FProjectFile.clear();
  FDemoBook = false;
  RemoveDemoAttachments();
  ResetCaption();
}
