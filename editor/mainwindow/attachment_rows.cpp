/*
 * Converts between the attachment tree's top-level items and AttachmentRow values, and turns rows
 * into list-file lines.
 */
#include "editor/mainwindow/attachment_rows.h"

#include <QTreeWidget>

void AddAttachmentRow(QTreeWidget& list, const lc::AttachmentRow& row) {
  auto* item = new QTreeWidgetItem(&list, QStringList{row.Title, row.Type, row.Path});
  // Long titles and paths are cut by the columns; the hint shows them whole.
  for (int column = 0; column < 3; ++column) item->setToolTip(column, item->text(column));
}

std::vector<lc::AttachmentRow> AttachmentRows(const QTreeWidget& list) {
  std::vector<lc::AttachmentRow> rows;
  rows.reserve(std::size_t(list.topLevelItemCount()));
  for (int i = 0; i < list.topLevelItemCount(); ++i) {
    const QTreeWidgetItem* item = list.topLevelItem(i);
    // Columns must match AddAttachmentRow: 0 title, 1 type, 2 path. Only top-level items are read.
    rows.push_back({item->text(0), item->text(1), item->text(2)});
  }
  return rows;
}

QStringList AttachmentLines(const std::vector<lc::AttachmentRow>& rows) {
  QStringList lines;
  for (const lc::AttachmentRow& row : rows) lines << lc::AttachmentListLine(row);
  return lines;
}
