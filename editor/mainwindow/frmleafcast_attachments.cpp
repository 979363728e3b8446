// The "References and Attachment" tab of the main window: the book's web links and files.
#include "editor/mainwindow/frmleafcast.h"

#include "common/text_helpers.h"
#include "editor/dialogs/attachments_dialog.h"
#include "editor/mainwindow/attachment_rows.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTreeWidget>

#include <memory>

namespace {

// Marks the rows that came with the demo, which an import must not carry into the
// user's book.
constexpr int kDemoRole = Qt::UserRole + 1;

}  // namespace

void Tfrmleafcast::ConnectAttachmentHandlers() {
  connect(actAddAttach, &QAction::triggered, this, &Tfrmleafcast::actAddAttachExecute);
  connect(actRemoveAttach, &QAction::triggered, this, &Tfrmleafcast::actRemoveAttachExecute);
  connect(actClearAttach, &QAction::triggered, this, &Tfrmleafcast::actClearAttachExecute);
}

void Tfrmleafcast::actAddAttachExecute() {
  TfrmAttachments dialog(this, Dialogs());
  if (dialog.exec() != QDialog::Accepted) return;
  const QString type = dialog.TypeName();
  AddAttachmentRow(*lvAttach, {dialog.edtTitle->text(), QString::fromStdString(common::LowerTrim(type.toStdString())),
                               dialog.edtPath->text()});
  AttachmentsChanged();
}

void Tfrmleafcast::actRemoveAttachExecute() {
  if (lvAttach->selectedItems().isEmpty()) return;
  for (int i = lvAttach->topLevelItemCount() - 1; i >= 0; --i)
    if (lvAttach->topLevelItem(i)->isSelected()) delete lvAttach->takeTopLevelItem(i);
  AttachmentsChanged();
}

void Tfrmleafcast::actClearAttachExecute() {
  if (lvAttach->topLevelItemCount() == 0) return;
  lvAttach->clear();
  AttachmentsChanged();
}

// The attachments are saved with the book, so a changed list is an unsaved change that
// opening another project must ask about before it replaces the list.
void Tfrmleafcast::AttachmentsChanged() {
  SyncAttachmentLines();
  FModified = true;
}

// The lines follow the list, so that a saved project keeps exactly the attachments shown,
// those removed gone and those of an opened project kept.
void Tfrmleafcast::SyncAttachmentLines() { FAttachmentLines = AttachmentLines(AttachmentRows(*lvAttach)); }

QStringList Tfrmleafcast::ListedAttachmentFiles() const {
  const QString files = QDir::cleanPath(FWorkDir + QStringLiteral("files")) + QLatin1Char('/');
  QStringList listed;
  for (const lc::AttachmentRow& row : AttachmentRows(*lvAttach)) {
    const QString path = QDir::cleanPath(row.Path);
    if (common::LowerTrim(row.Type.toStdString()) == "file" && path.startsWith(files)) listed << path;
  }
  return listed;
}

void Tfrmleafcast::MarkDemoAttachments(bool demo) {
  for (int i = 0; i < lvAttach->topLevelItemCount(); ++i) lvAttach->topLevelItem(i)->setData(0, kDemoRole, demo);
}

void Tfrmleafcast::RemoveDemoAttachments() {
  const QString files = QDir::cleanPath(FWorkDir + QStringLiteral("files")) + QLatin1Char('/');
  bool removed = false;
  for (int i = lvAttach->topLevelItemCount() - 1; i >= 0; --i) {
    if (!lvAttach->topLevelItem(i)->data(0, kDemoRole).toBool()) continue;
    const std::unique_ptr<QTreeWidgetItem> row(lvAttach->takeTopLevelItem(i));
    const QString path = QDir::cleanPath(row->text(2));
    if (common::LowerTrim(row->text(1).toStdString()) == "file" && path.startsWith(files)) QFile::remove(path);
    removed = true;
  }
  if (removed) SyncAttachmentLines();
}
