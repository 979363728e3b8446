#include "editor/files/history_files.h"
#include "editor/widgets/app_title.h"

#include "platform/ini_file.h"
#include "platform/special_folders.h"
#include "platform/ui/user_dialogs.h"

#include <QAction>
#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>

#include <algorithm>

namespace {

// Keeps everything up to and including the last '/', so "/a/b/c.mp3" gives "/a/b/". A name without
// '/' gives "", because lastIndexOf returns -1 and left(0) is empty.
QString FolderOf(const QString& path) { return path.left(path.lastIndexOf(QLatin1Char('/')) + 1); }

// An empty folder stays empty, so an empty LocalPath compares equal to the folder of a bare file
// name.
QString WithSlash(const QString& folder) {
  return folder.isEmpty() || folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

std::string Key(int id) { return std::to_string(id); }

// Opens the INI file for writing too: its folder has to exist first. The list names the
// user's projects, so it is the user's to read alone, like the settings store.
platform::IniFile OpenIni(const QString& path) {
  if (!path.isEmpty()) QDir().mkpath(QFileInfo(path).absolutePath());
  return platform::IniFile(path.toStdString(), true);
}

}  // namespace

THistoryFiles::THistoryFiles(UserDialogs& dialogs, QObject* parent) : QObject(parent), FDialogs(dialogs) {}

// Clamps the count, so 0 becomes 1 and 300 becomes 255.
void THistoryFiles::SetMaxItems(int count) { FMaxItems = std::clamp(count, 1, kMaxItemsLimit); }

void THistoryFiles::SetParentMenu(QMenu* menu) {
  if (FParentMenu) ClearMenu(FParentMenu);
  FParentMenu = menu;
  // A new menu with fewer actions than FPosition lowers FPosition to its action count. For
  // example, 7 on a 3-action menu becomes 3, so items are appended.
  if (menu && menu->actions().size() < FPosition) FPosition = int(menu->actions().size());
}

void THistoryFiles::SetPosition(int position) {
  // A position equal to the action count is allowed and means append. With no menu set, any value
  // is taken.
  if (FParentMenu && FParentMenu->actions().size() < position) {
    ShowError(QStringLiteral("Position out of range"));
    return;
  }
  FPosition = position;
}

QString THistoryFiles::IniFilePath() const {
  // A value containing '/' is used as a full path; anything else goes under "leafcast" in the
  // user's configuration folder.
  if (IniFile.contains(QLatin1Char('/'))) return IniFile;
  const QString config = QString::fromStdString(platform::UserConfigFolder());
  if (config.isEmpty()) return QString();
  return config + QStringLiteral("/leafcast/") + IniFile;
}

void THistoryFiles::AddFile(const QString& name) {
  // LocalPath is put in front as it stands, so it must already end in '/'.
  const QString file = name.contains(QLatin1Char('/')) ? name : LocalPath + name;
  platform::IniFile ini = OpenIni(IniFilePath());
  const std::string section = IniKey.toStdString();

  QStringList list{file};
  for (int i = 1; i <= FMaxItems; ++i) {
    const QString value = QString::fromStdString(ini.ReadString(section, Key(i), ""));
    // Skips blanks and case-insensitive matches of the new file. Only keys 1..FMaxItems are read,
    // so the list holds the new file plus at most FMaxItems older ones.
    if (value.toUpper() == file.toUpper() || list.size() > FMaxItems || value.trimmed().isEmpty()) continue;
    list.append(value);
  }
  // Sorting drops the most-recent-first order; the stable sort keeps equal names in recency order.
  if (Sorted) {
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(list.begin(), list.end(), collator);
  }
  while (list.size() < FMaxItems) list.append(QString());
  for (int k = 1; k <= list.size(); ++k) ini.WriteString(section, Key(k), list.at(k - 1).toStdString());
  UpdateMenu();
}

void THistoryFiles::RemoveFile(const QString& name) {
  const QString file = name.contains(QLatin1Char('/')) ? name : LocalPath + name;
  platform::IniFile ini = OpenIni(IniFilePath());
  const std::string section = IniKey.toStdString();
  QStringList kept;
  bool found = false;
  // Reads one key past FMaxItems to cover the extra slot AddFile can fill. Every case-insensitive
  // match is dropped, not only the first.
  for (int i = 1; i <= FMaxItems + 1; ++i) {
    const QString value = QString::fromStdString(ini.ReadString(section, Key(i), ""));
    if (value.toUpper() == file.toUpper())
      found = true;
    else if (!value.trimmed().isEmpty())
      kept.append(value);
  }
  // An unlisted file writes nothing, but the menu is still rebuilt.
  if (found) {
    // The entries after it move up; the freed keys stay as empty slots.
    for (int k = 1; k <= FMaxItems + 1; ++k)
      ini.WriteString(section, Key(k), k <= kept.size() ? kept.at(k - 1).toStdString() : std::string());
  }
  UpdateMenu();
}

void THistoryFiles::UpdateMenu() {
  if (!FParentMenu) {
    ShowError(QStringLiteral("ParentMenu not assigned"));
    return;
  }
  ClearMenu(FParentMenu);
  platform::IniFile ini = OpenIni(IniFilePath());
  const std::string section = IniKey.toStdString();
  bool anyFile = false;
  for (int id = 1; id <= FMaxItems; ++id) {
    QString value = QString::fromStdString(ini.ReadString(section, Key(id), ""));
    // A missing file is dropped by shifting keys id+1..FMaxItems+1 up one and blanking the last
    // key, then slot id is checked again. For example, keys A, B (missing), C become A, C.
    while (FileMustExist && !value.isEmpty() && !QFileInfo::exists(value)) {
      for (int n = id; n <= FMaxItems; ++n) ini.WriteString(section, Key(n), ini.ReadString(section, Key(n + 1), ""));
      ini.WriteString(section, Key(FMaxItems + 1), "");
      value = QString::fromStdString(ini.ReadString(section, Key(id), ""));
    }
    // Numbers follow the key, so an empty key leaves a gap in the numbering.
    if (value.isEmpty()) continue;
    if (!anyFile && (Separator == TSeparatorStyle::sepTop || Separator == TSeparatorStyle::sepBoth)) {
      auto* separator = new QAction(FParentMenu);
      separator->setSeparator(true);
      InsertItem(separator);
    }
    anyFile = true;

    QString text = ItemText(value);
    // Doubling '&' shows a literal ampersand instead of a mnemonic; the "&%1" prefix makes the
    // number the mnemonic.
    text.replace(QLatin1Char('&'), QStringLiteral("&&"));
    auto* item = new QAction(ShowNumber ? QStringLiteral("&%1 %2").arg(id).arg(text) : text, FParentMenu);
    // The item carries its own file name: the click must open what the item shows,
    // whatever gaps the INI file has.
    item->setData(value);
    connect(item, &QAction::triggered, this, [this, item] { HistoryItemClick(item); });
    FFileNames.append(value);
    InsertItem(item);
    if (OnCreateItem) OnCreateItem(this, item, value);
  }
  if (anyFile && (Separator == TSeparatorStyle::sepBottom || Separator == TSeparatorStyle::sepBoth)) {
    auto* separator = new QAction(FParentMenu);
    separator->setSeparator(true);
    InsertItem(separator);
  }
}

// Deletes only actions that still exist and are still in `menu`. Both lists are cleared either
// way, so InsertItem counts from FPosition again.
void THistoryFiles::ClearMenu(QMenu* menu) {
  for (const QPointer<QAction>& item : FInserted)
    if (item && menu && menu->actions().contains(item.data())) delete item.data();
  FInserted.clear();
  FFileNames.clear();
}

void THistoryFiles::HistoryItemClick(QAction* item) {
  if (!OnClickHistoryItem) return;
  const QString fileName = item->data().toString();
  if (!fileName.isEmpty()) OnClickHistoryItem(this, item, fileName);
}

QString THistoryFiles::ItemText(const QString& fileName) const {
  const QString folder = FolderOf(fileName);
  // A file inside LocalPath, compared case-insensitively, always loses its folder. With LocalPath
  // "/p/", "/p/x.lc" shows as "x.lc".
  if (!ShowFullPath || folder.toUpper() == WithSlash(LocalPath).toUpper()) return fileName.mid(folder.size());
  return fileName;
}

void THistoryFiles::InsertItem(QAction* item) {
  const QList<QAction*> actions = FParentMenu->actions();
  // The nth item this list inserts goes at FPosition + n, keeping the block in order. Past the
  // menu's end, the null anchor appends it.
  const qsizetype at = FPosition + qsizetype(FInserted.size());
  FParentMenu->insertAction(at < actions.size() ? actions.at(at) : nullptr, item);
  FInserted.emplace_back(item);
}

// The message has no parent widget and uses the application title as its caption.
void THistoryFiles::ShowError(const QString& message) const {
  FDialogs.ShowMessage(nullptr, message, ApplicationTitle(), MessageButtons::Ok, MessageIcon::Error);
}
