#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace lc {

// One attachment of the book: a web link or a file the viewer lists for the reader.
struct AttachmentRow {
  QString Title;
  QString Type;  // "link" or "file", in any letter case
  QString Path;  // a web address, or the path of the attached file

  bool operator==(const AttachmentRow&) const = default;
};

// The line of an attachment list file: title, type and path joined by "|". The type
// is written as the attachments dialog shows it ("Link", "File"); "|", '"' and "\" in a
// field are escaped with "\", so that every field reads back as it was.
QString AttachmentListLine(const AttachmentRow& row);

// The fields of a line, split at "|" outside double quotes (which are dropped). A "\"
// before "|", '"' or "\" takes that character literally; any other "\" stays, so that
// paths written on Windows keep their folders. A field the line lacks is empty.
AttachmentRow ParseAttachmentLine(const QString& line);

// Writes the attachment list file, lines ended by CR LF; the old file is replaced only
// by a complete new one. Throws ProjectFileError when the file cannot be written.
void SaveAttachmentList(const QString& file, const std::vector<AttachmentRow>& rows);

// The rows of an attachment list file, blank lines left out; nothing for a file that
// cannot be read.
std::vector<AttachmentRow> ReadAttachmentList(const QString& file);

// The name under which each row's file is kept beside the book (in a project's and in a
// published book's attachment folder): its own file name, unless an earlier row's other
// file took it, then "name (2).ext", "name (3).ext" and so on, compared without letter
// case as readers on other systems compare them. Rows naming one file share its name.
// Files that already lie in `storeFolder` (those of an opened project) keep their names,
// which no other file takes. No file takes one of the `reserved` names (the project's own
// attachment list, which lies beside them), whichever folder it comes from. Empty for
// links and for rows that name no file.
std::vector<QString> StoredAttachmentNames(const std::vector<AttachmentRow>& rows, const QString& storeFolder,
                                           const QStringList& reserved = {});

}  // namespace lc
