/*
 * Tests the attachment list file. SaveAttachmentList writes one line per row: title, type and path
 * joined by '|', with '|', quotes and backslashes escaped and CRLF line ends. ReadAttachmentList
 * and ParseAttachmentLine read such lines back. StoredAttachmentNames chooses file names for
 * stored attachments. The tests cover a round trip, lines from other writers, blank lines,
 * non-UTF-8 text, a failing save, and names that clash.
 */
#include "editor/book/attachment_list.h"

#include "editor/book/project_file.h"
#include "tests/support/scoped_temp_dir.h"

#include <QFile>

#include <gtest/gtest.h>

namespace lc {

// Lets gtest print rows in failure messages; gtest finds it by argument-dependent lookup in
// namespace lc.
void PrintTo(const AttachmentRow& row, std::ostream* os) {
  *os << '{' << row.Title.toStdString() << " / " << row.Type.toStdString() << " / " << row.Path.toStdString() << '}';
}

namespace {

TEST(AttachmentList, FileHoldsOneEscapedLinePerRowAndReadsBackUnchanged) {
  ScopedTempDir temp;
  const QString file = QString::fromStdString(temp / "Trip.txt");
  const std::vector<AttachmentRow> rows = {
      {"Home", "link", "Http://"},
      {"A|B \"quoted\" \\ back", "file", "/home/user/My \"Docs\"/a|b.pdf"},
      {"\u00dcbersicht \u6f22\u5b57", "File", "/tmp/\u00fc.txt"},
      {"", "link", ""},
  };
  SaveAttachmentList(file, rows);

  QFile in(file);
  ASSERT_TRUE(in.open(QIODevice::ReadOnly));
  // The bytes show the type saved capitalised ("Link", "File") whatever its case in the row, text
  // saved as UTF-8, and a row with an empty title and path still saved as three fields.
  EXPECT_EQ(in.readAll(), QByteArray("Home|Link|Http://\r\n"
                                     "A\\|B \\\"quoted\\\" \\\\ back|File|/home/user/My \\\"Docs\\\"/a\\|b.pdf\r\n"
                                     "\xc3\x9c"
                                     "bersicht \xe6\xbc\xa2\xe5\xad\x97|File|/tmp/\xc3\xbc.txt\r\n"
                                     "|Link|\r\n"));

  const std::vector<AttachmentRow> back = ReadAttachmentList(file);
  ASSERT_EQ(back.size(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(back[i].Title, rows[i].Title);
    EXPECT_EQ(back[i].Path, rows[i].Path);
    // The type is compared ignoring case because saving changes its capitalisation.
    EXPECT_EQ(back[i].Type.toLower(), rows[i].Type.toLower());
  }
}

TEST(AttachmentList, LinesOfOtherWritersAreSplitSensibly) {
  struct Case {
    const char* line;
    AttachmentRow row;
  };
  // A quoted part loses its quotes and keeps its bar. Missing fields come back empty.
  const Case cases[] = {
      // Written on Windows: backslashes that escape nothing keep the folders.
      {"Report|File|C:\\Docs\\report.pdf", {"Report", "File", "C:\\Docs\\report.pdf"}},
      {"Quoted \"a|b\"|Link|x", {"Quoted a|b", "Link", "x"}},
      {"Only a title", {"Only a title", "", ""}},
      {"Two|Link", {"Two", "Link", ""}},
      {"", {"", "", ""}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseAttachmentLine(QString::fromUtf8(c.line)), c.row) << c.line;
}

TEST(AttachmentList, ReadingSkipsBlankLinesAndTakesWindowsText) {
  ScopedTempDir temp;
  const QString file = QString::fromStdString(temp / "Trip.txt");
  QFile out(file);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  // The lone byte after "Caf" is not valid UTF-8, and the expected first row shows it read as é.
  // The last line has no line ending.
  out.write("Caf\xe9|Link|http://example.org\r\n\r\nTwo|File|b.txt");
  out.close();
  const std::vector<AttachmentRow> rows = ReadAttachmentList(file);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], (AttachmentRow{"Caf\u00e9", "Link", "http://example.org"}));
  EXPECT_EQ(rows[1], (AttachmentRow{"Two", "File", "b.txt"}));
  // A file that does not exist reads as an empty list, while saving into a missing folder throws
  // ProjectFileError.
  EXPECT_TRUE(ReadAttachmentList(QString::fromStdString(temp / "none.txt")).empty());
  EXPECT_THROW(SaveAttachmentList(QString::fromStdString(temp / "no/such/folder.txt"), {}), ProjectFileError);
}

}  // namespace
}  // namespace lc

namespace {

// The project's own list lies among its attached files: no attached file takes its name, in
// any letter case, wherever it comes from; the others keep theirs.
TEST(AttachmentList, NoStoredFileTakesAReservedName) {
  const QString store = QStringLiteral("/work/files/attachment");
  const std::vector<lc::AttachmentRow> rows = {
      {"Notes", "File", "/home/me/Notes.txt"},         {"Old notes", "file", store + "/notes.TXT"},
      {"Kept", "file", store + "/plan.pdf"},           {"Other", "File", "/home/me/Other.txt"},
      {"Web", "Link", "http://example.org/Notes.txt"},
  };
  // "Notes.txt" is reserved, so the outside Notes.txt becomes "Notes (2).txt". The stored
  // notes.TXT clashes with the reserved name ignoring case and becomes "notes (3).TXT", keeping
  // its own letter case. plan.pdf and Other.txt keep their names, and the link gets an empty name.
  const std::vector<QString> expected = {"Notes (2).txt", "notes (3).TXT", "plan.pdf", "Other.txt", ""};
  EXPECT_EQ(lc::StoredAttachmentNames(rows, store, {"Notes.txt"}), expected);
  const std::vector<QString> unreserved = {"Notes (2).txt", "notes.TXT", "plan.pdf", "Other.txt", ""};
  // Without reserved names the stored notes.TXT keeps its name. The outside Notes.txt clashes with
  // it ignoring case, so it still takes "Notes (2).txt".
  EXPECT_EQ(lc::StoredAttachmentNames(rows, store), unreserved);
}

}  // namespace
