#pragma once

#include "editor/book/attachment_list.h"

#include <QStringList>

#include <vector>

class QTreeWidget;

// The rows of the main window's attachment list: caption the title, then the type and
// the path.
void AddAttachmentRow(QTreeWidget& list, const lc::AttachmentRow& row);
std::vector<lc::AttachmentRow> AttachmentRows(const QTreeWidget& list);

// The attachment list file's lines for the rows, in list order.
QStringList AttachmentLines(const std::vector<lc::AttachmentRow>& rows);
