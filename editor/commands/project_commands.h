#pragma once

#include "editor/book/attachment_list.h"
#include "platform/ui/user_dialogs.h"

#include <QObject>
#include <QString>

#include <functional>
#include <vector>

class QAction;
class THistoryFiles;
class Tfrmleafcast;

// The main window's project commands: Save Project, Save Project as, Open Project,
// reopening from the recent-projects list and the demo project. They move the book
// between the working folder and a project folder P: P/N.xml beside the sub-folders
// normalpic, backgroundmusic, logo and attachment (which also holds the attachment list
// N.txt). Errors of reading or writing a project are thrown to the application's error
// box; what they interrupt leaves the book and the last saved copy as they were.
class ProjectCommands : public QObject {
  Q_OBJECT
 public:
  // Connects the window's project actions, its demo label and the recent-projects list.
  ProjectCommands(Tfrmleafcast& form, THistoryFiles& historyfile);

  // Both answer whether the book was saved: a cancelled dialog or question, or a page
  // without a picture, answers false.
  bool actSaveProjectExecute();
  bool actSaveProjectAsExecute();
  void actOpenProjectExecute();
  void lbdemoClick();
  void historyfileClickHistoryItem(THistoryFiles* sender, QAction* item, const QString& fileName);

  // Reads the project with copies of its folders made beside the working folder, and
  // only once it has been read in full do they replace the working folder's page
  // pictures, narrations and attachments (and its logo, when the project has one),
  // and the thumbnails of the book before are gone;
  // then `accept` runs (the caller's reset of the old book and its flags), and the
  // book, the title and the attachment list change. A project that cannot be read
  // throws, and one without a page shows UI string 18; either leaves the book and
  // every file of the working folder as they were.
  void OpenProject(const QString& file, const std::function<void()>& accept = {});
  // Adds the rows of an attachment list file to the attachment list (which opening a
  // project empties first). A file attachment
  // is taken by its name from the working folder's attachment folder, where the
  // project's attached files were copied, never from the path the list names.
  void LoadAttachmentList(const QString& file);

 private:
  void AddAttachmentRows(const std::vector<lc::AttachmentRow>& rows);
  bool EveryPageHasPicture() const;
  // Writes the book into the project folder: the new copy is made in full beside the
  // old one and then takes its place, so a failure leaves the old copy whole.
  void WriteProjectFolder(const QString& folder, const QString& xmlName);
  // Fills the hidden folder `stagePath` inside `folder` with the new copy and puts it in place.
  void WriteStagedProject(const QString& folder, const QString& stagePath, const QString& xmlName);
  std::vector<lc::AttachmentRow> AttachmentRows() const;
  void ResetBook(bool reopening);
  // What opening a project does to the window once the project has been read: the
  // old book's reset when it was asked for, and the flags of the new project.
  std::function<void()> TakeOver(const QString& file, bool reset, bool reopening);
  void ShowProjectTitle(const QString& fileName);
  // Asks what to do with a changed book before another one replaces it: false when
  // the user cancels or the save did not complete; `reset` tells whether the book is
  // to be reset before the other one is shown.
  bool AskToSave(const QString& caption, MessageIcon icon, bool& reset);
  MessageAnswer Ask(int text, const QString& caption, MessageButtons buttons, MessageIcon icon);
  MessageAnswer Ask(const QString& text, const QString& caption, MessageButtons buttons, MessageIcon icon);
  // Whether the project folder `folder` is one where the project would be lost, or would
  // take the book being edited or the open project with it; such a place is told, by name,
  // before anything is written.
  bool PlaceRefused(const QString& folder, const QString& xmlName);
  // Whether every page picture and narration the book names is in the working folder;
  // the first one missing is told, and the save it would break does not start.
  bool BookFilesPresent();
  // The files the attachment rows name go into the project's attachment folder under
  // their stored names, and nothing else: a removed attachment stays out. Answers the
  // rows for the project's list, each file row naming its own copy. No attachment
  // takes the name of the list itself (`listName`).
  std::vector<lc::AttachmentRow> CollectFileAttachments(const QString& folder, const QString& listName) const;
  void UpdateAfterOpen();
  // Where the file dialogs open: beside the current project, else in the documents.
  QString DialogFolder() const;

  Tfrmleafcast& F;
  THistoryFiles& historyfile;
};
