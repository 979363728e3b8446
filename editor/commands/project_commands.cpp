#include "editor/commands/project_commands.h"

#include "common/paths.h"
#include "common/safe_format.h"
#include "common/text_helpers.h"
#include "common/ui_strings.h"
#include "editor/book/book_files.h"
#include "editor/book/project_file.h"
#include "editor/book/project_reader.h"
#include "editor/book/project_writer.h"
#include "editor/files/history_files.h"
#include "editor/files/project_folder.h"
#include "editor/files/save_places.h"
#include "editor/jobs/copy_folder.h"
#include "editor/mainwindow/attachment_rows.h"
#include "editor/mainwindow/frmleafcast.h"
#include "editor/publish/user_path.h"
#include "editor/widgets/app_title.h"
#include "platform/atomic_file.h"
#include "platform/ini_file.h"
#include "platform/thumbs/thumb_list_view.h"
#include "platform/vector/vect_view.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QSlider>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>

namespace {

const QString kProjectFilter = QStringLiteral("XML Documents(*.xml)|*.xml");
constexpr int kBookFileMissing = 79;
constexpr int kRecentProjectMissing = 80;
constexpr int kProjectPlaceRefused = 85;

QString UiString(int index) { return QString::fromStdString(common::UiStrings.at(std::size_t(index))); }

QString AppTitle() { return ApplicationTitle(); }

QString NameNoExt(const QString& path) { return QString::fromStdString(common::FileNameNoExt(path.toStdString())); }

QString UiString(int index, const QString& arg) {
  return QString::fromStdString(common::FormatText(common::UiStrings.at(std::size_t(index)), {arg.toStdString()}));
}

// The attachment list file of the project whose XML is `xmlName`.
QString ListFileName(const QString& xmlName) { return NameNoExt(xmlName) + QStringLiteral(".txt"); }

bool IsFileType(const QString& type) { return common::LowerTrim(type.toStdString()) == "file"; }

}  // namespace

ProjectCommands::ProjectCommands(Tfrmleafcast& form, THistoryFiles& history)
    : QObject(&form), F(form), historyfile(history) {
  connect(F.actSaveProject, &QAction::triggered, this, [this] { actSaveProjectExecute(); });
  connect(F.actSaveProjectAs, &QAction::triggered, this, [this] { actSaveProjectAsExecute(); });
  connect(F.actOpenProject, &QAction::triggered, this, &ProjectCommands::actOpenProjectExecute);
  connect(&F, &Tfrmleafcast::DemoRequested, this, &ProjectCommands::lbdemoClick);
  historyfile.OnClickHistoryItem = [this](THistoryFiles* sender, QAction* item, const QString& file) {
    historyfileClickHistoryItem(sender, item, file);
  };
}

bool ProjectCommands::actSaveProjectExecute() {
  if (!F.FHasProjectFile) return actSaveProjectAsExecute();
  F.FHasProjectFile = true;
  if (!EveryPageHasPicture()) {
    Ask(16, AppTitle(), MessageButtons::Ok, MessageIcon::Warning);
    return false;
  }
  const QFileInfo project(F.FProjectFile);
  if (PlaceRefused(project.absolutePath(), project.fileName())) return false;
  if (!BookFilesPresent()) return false;
  WriteProjectFolder(project.absolutePath(), project.fileName());
  F.FModified = false;
  return true;
}

bool ProjectCommands::actSaveProjectAsExecute() {
  FileDialogRequest request;
  request.Folder = DialogFolder();
  request.DefaultExt = QStringLiteral("xml");
  request.Filter = kProjectFilter;
  const QString chosen = F.Dialogs().SaveFileName(&F, request);
  if (chosen.isEmpty()) return false;
  if (!EveryPageHasPicture()) return false;
  const QFileInfo file(chosen);
  const QString folder = file.absolutePath() + QLatin1Char('/') + NameNoExt(chosen);
  const QString xml = folder + QLatin1Char('/') + file.fileName();

  if (PlaceRefused(folder, file.fileName())) return false;
  if (!BookFilesPresent()) return false;
  if (QFileInfo::exists(folder) &&
      Ask(31, AppTitle(), MessageButtons::YesNo, MessageIcon::Question) != MessageAnswer::Yes)
    return false;

  WriteProjectFolder(folder, file.fileName());
  // Only a project that was written goes on the list. The list is a convenience;
  // failing to keep it must not cost the user the save.
  try {
    historyfile.AddFile(xml);
  } catch (const platform::IniFileError& error) {
    qWarning("%s", error.what());
  }
  F.FProjectFile = xml;
  F.FHasProjectFile = true;
  F.FModified = false;
  // Saved as the user's own book, the demo's attachments are the user's too.
  F.FDemoBook = false;
  F.MarkDemoAttachments(false);
  ShowProjectTitle(file.fileName());
  return true;
}

void ProjectCommands::actOpenProjectExecute() {
  bool reset = false;
  if (!AskToSave(AppTitle(), MessageIcon::Information, reset)) return;
  FileDialogRequest request;
  request.Folder = DialogFolder();
  request.Filter = kProjectFilter;
  const QStringList chosen = F.Dialogs().OpenFileNames(&F, request);
  if (!chosen.isEmpty()) {
    const QString file = chosen.first();
    OpenProject(file, TakeOver(file, reset, false));
  }
  UpdateAfterOpen();
}

void ProjectCommands::historyfileClickHistoryItem(THistoryFiles*, QAction*, const QString& fileName) {
  if (!QFileInfo(fileName).isFile()) {
    // A project moved or deleted since: an entry that leads nowhere leaves the list.
    Ask(UiString(kRecentProjectMissing, fileName), UiString(11), MessageButtons::Ok, MessageIcon::Warning);
    try {
      historyfile.RemoveFile(fileName);
    } catch (const platform::IniFileError& error) {
      qWarning("%s", error.what());
    }
    return;
  }
  bool reset = false;
  if (F.ievMleft->imageCount() > 0) {
    if (!AskToSave(UiString(11), MessageIcon::Question, reset)) return;
    F.UpdatePageActions();
    F.UpdateEditActions();
    F.UpdateToolActions();
    F.UpdateObjectToolbar();
  }
  OpenProject(fileName, TakeOver(fileName, reset, true));
  UpdateAfterOpen();
}

void ProjectCommands::lbdemoClick() {
  bool reset = false;
  if (!AskToSave(AppTitle(), MessageIcon::Information, reset)) return;
  // The demo is nobody's project: a project known from before must not become the place
  // where Save Project writes the demo book, so saving it asks for a new name.
  bool opened = false;
  OpenProject(F.AppFile(QStringLiteral("Demo/demo.xml")), [this, &opened, reset] {
    if (reset) ResetBook(false);
    F.FHasProjectFile = false;
    F.FProjectFile.clear();
    opened = true;
  });
  if (opened) {
    F.FDemoBook = true;
    F.MarkDemoAttachments(true);
  }
  UpdateAfterOpen();
  if (F.ievMleft->imageCount() == 0) return;
  F.ievPreview->fitToWindow();
  const int zoom = qRound(F.ievPreview->zoom());
  F.tbZoom->setValue(zoom);
  F.lblZoom->setText(QString::number(zoom) + QLatin1Char('%'));
}

void ProjectCommands::OpenProject(const QString& file, const std::function<void()>& accept) {
  // The project's folders take the place of the working folder's: through a link they
  // would replace, and delete, whatever it leads to.
  if (const std::string problem = F.WorkFoldersProblem(); !problem.empty()) throw lc::ProjectFileError(problem);
  const QFileInfo info(file);
  const QString project = info.absolutePath();
  // A save that stopped half-way is finished before the project is read.
  ResolveLeftoverSwaps(project);
  // The project comes in beside the book being edited and takes its place only once it
  // has been read in full: a project that cannot be read leaves every file of the open
  // book as it was. The working folder's own disk makes the swap a rename.
  QTemporaryDir stage(F.FWorkDir + QStringLiteral(".opening-XXXXXX"));
  if (!stage.isValid())
    throw lc::FileAccessError(QStringLiteral("open the project in"), F.FWorkDir, stage.errorString());
  const QString staged = stage.path() + QStringLiteral("/files");
  MakeProjectFolder(staged);
  QStringList parts{lc::kProjectPicFolder, lc::kProjectMusicFolder, lc::kProjectAttachFolder};
  for (const QString& part :
       {lc::kProjectPicFolder, lc::kProjectLogoFolder, lc::kProjectMusicFolder, lc::kProjectAttachFolder}) {
    const QString source = project + QLatin1Char('/') + part;
    const QString target = staged + QLatin1Char('/') + part;
    if (!QFileInfo(source).isDir()) {
      // What the project lacks, it lacks: nothing of the old book may stand in for it.
      // A project without a logo keeps the one in use.
      MakeProjectFolder(target);
      continue;
    }
    if (part == lc::kProjectLogoFolder) parts << part;
    const std::string failure = CopyFolderTree(source.toStdString(), target.toStdString());
    if (!failure.empty()) throw lc::ProjectFileError(failure);
  }

  lc::TStepList loaded;
  const bool read = lc::LoadProject(loaded, file, F.ievPreview->document(), stage.path());
  if (!read || loaded.StepCount() == 0) {
    // Nothing to show: the open book stays as it is.
    Ask(18, UiString(14), MessageButtons::Ok, MessageIcon::Warning);
    return;
  }
  const QString list = staged + QLatin1Char('/') + lc::kProjectAttachFolder + QLatin1Char('/') + ListFileName(file);
  const std::vector<lc::AttachmentRow> rows = lc::ReadAttachmentList(list);
  // The list is the project's, not an attachment: left among the attached files, a row
  // of the same name (as projects saved before names were kept apart may hold) would
  // hand the reader the list with the user's own paths.
  QFile::remove(list);
  // The thumbnails are remade from the pages by every pass; those of the book before
  // must not outlive it.
  const QString thumbnails = staged + QStringLiteral("/modepic");
  MakeProjectFolder(thumbnails);
  parts << QStringLiteral("modepic");
  ReplaceFolderParts(F.FWorkDir + QStringLiteral("files"), staged, parts);
  for (const auto& step : loaded.FSteps) {
    step->FPath = F.FNormalPicDir + QLatin1Char('/') + QFileInfo(step->FPath).fileName();
    if (!step->FPlayName.isEmpty())
      step->FPlayName = F.FMusicDir + QLatin1Char('/') + QFileInfo(step->FPlayName).fileName();
  }

  if (accept) accept();
  ShowProjectTitle(info.fileName());
  // The attachments belong to the book they came with; kept, they would be saved
  // into the next project too.
  F.lvAttach->clear();
  AddAttachmentRows(rows);
  F.SyncAttachmentLines();
  F.FStepList.FSteps = std::move(loaded.FSteps);

  F.ievMleft->clear();
  {
    // The description box must not write its emptying into a page.
    const QSignalBlocker quiet(F.mmoDescription);
    F.mmoDescription->clear();
  }
  F.ievPreview->document().removeAllObjects();
  for (int i = 0; i < F.FStepList.StepCount(); ++i) {
    const QString picture = F.FStepList.GetStep(i)->FPath;
    F.ievMleft->appendImage(picture);
    F.ievMleft->item(i).infoText = QStringLiteral("Page ") + NameNoExt(picture);
  }
  // The page list shows a page on the thumbnail list's selection event.
  F.ievMleft->selectWithoutEvent(0);
  emit F.ievMleft->imageSelect(0);
  F.btnSelect->setChecked(true);
}

void ProjectCommands::LoadAttachmentList(const QString& file) { AddAttachmentRows(lc::ReadAttachmentList(file)); }

void ProjectCommands::AddAttachmentRows(const std::vector<lc::AttachmentRow>& rows) {
  for (const lc::AttachmentRow& row : rows) {
    QString path = row.Path;
    if (IsFileType(row.Type)) {
      const QString name = lc::ProjectMediaName(path);
      path = name.isEmpty() ? QString() : F.FAttachDir + QLatin1Char('/') + name;
    }
    AddAttachmentRow(*F.lvAttach, {row.Title, QString::fromStdString(common::LowerTrim(row.Type.toStdString())), path});
  }
}

bool ProjectCommands::EveryPageHasPicture() const {
  for (int i = 0; i < F.ievMleft->imageCount(); ++i)
    if (F.ievMleft->imageFileName(i).isEmpty()) return false;
  return true;
}

void ProjectCommands::WriteProjectFolder(const QString& folder, const QString& xmlName) {
  MakeProjectFolder(folder);
  ResolveLeftoverSwaps(folder);
  QTemporaryDir stage(folder + QStringLiteral("/.saving-XXXXXX"));
  if (!stage.isValid()) throw lc::FileAccessError(QStringLiteral("write into"), folder, stage.errorString());
  // The new copy is made in a hidden folder; a failure is told with the project's own
  // folder, which the user knows.
  try {
    WriteStagedProject(folder, stage.path(), xmlName);
  } catch (const lc::ProjectFileError& error) {
    throw lc::ProjectFileError(WithUserPath(QString::fromUtf8(error.what()), stage.path(), folder).toStdString());
  }
}

void ProjectCommands::WriteStagedProject(const QString& folder, const QString& stagePath, const QString& xmlName) {
  QStringList names;
  const QString logo = stagePath + QLatin1Char('/') + lc::kProjectLogoFolder;
  if (!QFileInfo(F.FLogoDir).exists()) {
    MakeProjectFolder(logo);
  } else if (const std::string failure = CopyFolderTree(F.FLogoDir.toStdString(), logo.toStdString());
             !failure.empty()) {
    throw lc::ProjectFileError(failure);
  }
  names << lc::kProjectLogoFolder;
  // The pictures and narrations the pages name, and no others: the working folder may
  // still hold those of a book opened before or of pages removed since.
  const struct {
    QStringList files;
    const QString& name;
  } parts[] = {
      {lc::NarrationFiles(F.FStepList), lc::kProjectMusicFolder},
      {lc::PagePictureFiles(F.FStepList), lc::kProjectPicFolder},
  };
  for (const auto& part : parts) {
    std::vector<std::string> files;
    for (const QString& file : part.files) files.push_back(file.toStdString());
    if (const std::string failure = CopyFilesInto(files, (stagePath + QLatin1Char('/') + part.name).toStdString());
        !failure.empty())
      throw lc::ProjectFileError(failure);
    names << part.name;
  }
  const QString attachments = stagePath + QLatin1Char('/') + lc::kProjectAttachFolder;
  MakeProjectFolder(attachments);
  lc::SaveAttachmentList(attachments + QLatin1Char('/') + ListFileName(xmlName),
                         CollectFileAttachments(attachments, ListFileName(xmlName)));
  names << lc::kProjectAttachFolder;
  lc::SaveProject(F.FStepList, stagePath + QLatin1Char('/') + xmlName);
  names << xmlName;
  ReplaceFolderParts(folder, stagePath, names);
}

std::vector<lc::AttachmentRow> ProjectCommands::CollectFileAttachments(const QString& folder,
                                                                       const QString& listName) const {
  std::vector<lc::AttachmentRow> rows = AttachmentRows();
  const std::vector<QString> stored = lc::StoredAttachmentNames(rows, F.FAttachDir, {listName});
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (stored[i].isEmpty()) continue;
    const QString target = folder + QLatin1Char('/') + stored[i];
    // A file that is gone keeps its row, as the user sees it; the pages must not be
    // lost over it.
    if (QFileInfo(rows[i].Path).isFile() && !QFileInfo::exists(target)) {
      const std::string failure = platform::CopyFileContents(rows[i].Path.toStdString(), target.toStdString());
      if (!failure.empty()) throw lc::ProjectFileError(failure);
    }
    // The list names the stored copy, so that each row finds its own file again.
    if (lc::ProjectMediaName(rows[i].Path) != stored[i]) rows[i].Path = stored[i];
  }
  return rows;
}

std::vector<lc::AttachmentRow> ProjectCommands::AttachmentRows() const { return ::AttachmentRows(*F.lvAttach); }

void ProjectCommands::ResetBook(bool reopening) {
  F.ievMleft->clear();
  if (reopening) F.ievPreview->blankPicture();
  F.FStepList.ClearSteps();
  if (F.FCurrentStep) F.FCurrentStep->ClearVects();
  F.ievPreview->document().removeAllObjects();
  F.ievPreview->refresh();
  if (reopening) {
    const QSignalBlocker quiet(F.mmoDescription);
    F.mmoDescription->clear();
  }
  F.FModified = false;
}

std::function<void()> ProjectCommands::TakeOver(const QString& file, bool reset, bool reopening) {
  return [this, file, reset, reopening] {
    if (reset) ResetBook(reopening);
    F.FHasProjectFile = true;
    F.FDemoBook = false;
    F.FModified = false;
    F.FProjectFile = file;
  };
}

void ProjectCommands::ShowProjectTitle(const QString& fileName) {
  const QString title = QString::fromUtf8(kAppTitle) + QStringLiteral(" - ") + fileName;
  SetApplicationTitle(title);
  F.setWindowTitle(title);
}

bool ProjectCommands::AskToSave(const QString& caption, MessageIcon icon, bool& reset) {
  reset = false;
  // Whatever closing the window would ask about: a book never saved counts as much as
  // an edit made since the last save.
  if (!F.HasUnsavedChanges()) return true;
  switch (Ask(17, caption, MessageButtons::YesNoCancel, icon)) {
    case MessageAnswer::Yes:
      // Another book replaces this one only once it has really been saved.
      if (!actSaveProjectExecute()) return false;
      reset = true;
      return true;
    case MessageAnswer::No:
      reset = true;
      return true;
    default:
      return false;
  }
}

MessageAnswer ProjectCommands::Ask(int text, const QString& caption, MessageButtons buttons, MessageIcon icon) {
  return Ask(UiString(text), caption, buttons, icon);
}

MessageAnswer ProjectCommands::Ask(const QString& text, const QString& caption, MessageButtons buttons,
                                   MessageIcon icon) {
  return F.Dialogs().ShowMessage(&F, text, caption, buttons, icon);
}

bool ProjectCommands::PlaceRefused(const QString& folder, const QString& xmlName) {
  TKeptPlaces kept{F.FWorkDir, {}};
  if (F.FHasProjectFile && !F.FProjectFile.isEmpty()) kept.ProjectFolder = QFileInfo(F.FProjectFile).absolutePath();
  if (!ProjectFolderRefused(folder, xmlName, kept)) return false;
  Ask(UiString(kProjectPlaceRefused, folder), AppTitle(), MessageButtons::Ok, MessageIcon::Warning);
  return true;
}

bool ProjectCommands::BookFilesPresent() {
  for (const QString& file : lc::PagePictureFiles(F.FStepList) + lc::NarrationFiles(F.FStepList)) {
    if (!QFileInfo(file).isFile()) {
      Ask(UiString(kBookFileMissing, file), AppTitle(), MessageButtons::Ok, MessageIcon::Warning);
      return false;
    }
  }
  return true;
}

QString ProjectCommands::DialogFolder() const {
  if (F.FHasProjectFile && !F.FProjectFile.isEmpty()) {
    // The folder that holds the project's own folder, where its siblings are.
    QDir projects = QFileInfo(F.FProjectFile).absoluteDir();
    if (projects.cdUp()) return projects.path();
  }
  return QString::fromStdString(common::GetMyDocumentsFolder());
}

void ProjectCommands::UpdateAfterOpen() {
  F.UpdatePageActions();
  F.UpdateToolActions();
  F.UpdateObjectToolbar();
}
