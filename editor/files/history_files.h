#pragma once

#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QAction;
class UserDialogs;

enum class TSeparatorStyle { sepNone, sepTop, sepBottom, sepBoth };

// A list of recently used files, kept in an INI file and shown as numbered items inside
// a menu. It knows nothing of what the files are: it stores and shows file names and
// reports a click with the file name.
//
// INI layout: section IniKey, keys "1", "2", ... with full paths, most recent first; an
// empty value is a free slot. AddFile keeps up to MaxItems + 1 keys; the one beyond
// MaxItems is not shown but moves up when FileMustExist drops a missing file.
class THistoryFiles : public QObject {
  Q_OBJECT
 public:
  using THistoryItemClick = std::function<void(THistoryFiles* Sender, QAction* Item, const QString& Filename)>;
  using THistoryCreateItem = THistoryItemClick;

  static constexpr int kMaxItemsLimit = 255;

  // Messages about a wrong set-up go to `dialogs`.
  explicit THistoryFiles(UserDialogs& dialogs, QObject* parent = nullptr);

  int MaxItems() const { return FMaxItems; }
  void SetMaxItems(int count);  // kept within 1 .. kMaxItemsLimit

  QString IniKey = QStringLiteral("History Files");
  // Folder (with trailing "/") put in front of a file name without one; a file in it
  // is shown without its folder.
  QString LocalPath;
  bool ShowFullPath = true;
  // A bare file name lives in the user's configuration folder of the program.
  QString IniFile = QStringLiteral("History.ini");
  TSeparatorStyle Separator = TSeparatorStyle::sepNone;
  bool FileMustExist = false;
  bool Sorted = false;
  bool ShowNumber = true;

  QMenu* ParentMenu() const { return FParentMenu; }
  // Takes the items out of the menu assigned before; a Position beyond the new
  // menu's items becomes its item count.
  void SetParentMenu(QMenu* menu);
  int Position() const { return FPosition; }
  // A position beyond the menu's items is refused with "Position out of range".
  void SetPosition(int position);

  THistoryItemClick OnClickHistoryItem;
  THistoryCreateItem OnCreateItem;

  // Puts the file at the top of the list and rebuilds the menu. Throws
  // platform::IniFileError when the INI file cannot be written.
  void AddFile(const QString& name);
  // Takes the file off the list (compared as AddFile compares) and rebuilds the menu.
  // Throws platform::IniFileError when the INI file cannot be written.
  void RemoveFile(const QString& name);
  // Rebuilds the menu items from the INI file. Throws platform::IniFileError when
  // dropping a missing file cannot be written.
  void UpdateMenu();
  // Removes the items this list inserted into `menu`.
  void ClearMenu(QMenu* menu);

  // The INI file in use; empty when the user has no configuration folder.
  QString IniFilePath() const;
  // The file names of the shown items, in item order.
  const QStringList& ShownFiles() const { return FFileNames; }

 private:
  void HistoryItemClick(QAction* item);
  QString ItemText(const QString& fileName) const;
  void InsertItem(QAction* item);
  void ShowError(const QString& message) const;

  UserDialogs& FDialogs;
  int FMaxItems = 5;
  QPointer<QMenu> FParentMenu;
  int FPosition = 0;
  QStringList FFileNames;
  std::vector<QPointer<QAction>> FInserted;
};
