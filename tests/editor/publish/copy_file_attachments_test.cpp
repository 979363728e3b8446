/*
 * Tests CopyFileAttachments, which copies the attachment rows typed "file" into an output folder
 * and returns the rows with their paths pointing at the copies. The fixture builds a temporary
 * tree with a project attachment store at work/files/attachment. Each test writes sources there or
 * elsewhere, runs the copy, and checks the folder's listing, the file contents and the returned
 * paths. Link rows, and rows whose type is not exactly "file", must come back unchanged.
 */
#include "editor/publish/copy_file_attachments.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class CopyFileAttachmentsTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(QDir().mkpath(Target())); }
  // Every path a test uses lies inside the temporary folder, which is removed with the fixture.
  QString Path(const QString& relative) const { return FDir.filePath(relative); }
  QString Target() const { return Path(QStringLiteral("work/files/attachment")); }
  void Write(const QString& relative, const QByteArray& bytes) const {
    QDir().mkpath(QFileInfo(Path(relative)).path());
    QFile file(Path(relative));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  // A file that cannot be opened reads as "<missing>", so a missing copy fails the comparison with
  // a visible value instead of matching an empty expectation.
  QByteArray Read(const QString& path) const {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
  }
  QTemporaryDir FDir;
};

TEST_F(CopyFileAttachmentsTest, OnlyTheNamedFilesGoEachUnderItsOwnName) {
  Write(QStringLiteral("docs/price list.pdf"), "new prices");
  Write(QStringLiteral("old/price list.pdf"), "last year's prices");
  // This file is left by an earlier run and holds the plain name, so new copies of "price
  // list.pdf" must be numbered from (2).
  Write(QStringLiteral("out/price list.pdf"), "what an earlier run left");
  Write(QStringLiteral("docs/page.html"), "a local page typed as a link");
  // An opened project's attachment, its list and a file whose row was removed.
  Write(QStringLiteral("work/files/attachment/Price List.pdf"), "from the project");
  Write(QStringLiteral("work/files/attachment/Trip.txt"), "Prices|File|price list.pdf");
  // Neither this file nor the list file is named by a row, so neither may reach the output folder.
  Write(QStringLiteral("work/files/attachment/removed.doc"), "removed by the user");
  const QString store = Target();
  const std::vector<UserConfigAttachment> rows{
      {QStringLiteral("Prices"), QStringLiteral("file"), Path(QStringLiteral("docs/price list.pdf"))},
      {QStringLiteral("Page"), QStringLiteral("link"), Path(QStringLiteral("docs/page.html"))},
      {QStringLiteral("Old prices"), QStringLiteral("file"), Path(QStringLiteral("old/price list.pdf"))},
      {QStringLiteral("Project"), QStringLiteral("file"), store + QStringLiteral("/Price List.pdf")},
      {QStringLiteral("Again"), QStringLiteral("file"), Path(QStringLiteral("docs/../docs/price list.pdf"))},
      {QStringLiteral("Site"), QStringLiteral("link"), QStringLiteral("http://example.com/")},
      // Only the lower-case type the list shows counts as a file.
      {QStringLiteral("Shouting"), QStringLiteral("File"), Path(QStringLiteral("docs/page.html"))},
  };
  const QString out = Path(QStringLiteral("out"));
  const std::vector<UserConfigAttachment> stored = CopyFileAttachments(rows, out, store);

  // Sorted by name, capitals first: the project copy keeps its own spelling, the two different
  // sources named "price list.pdf" get (2) and (3), and the earlier run's file is still there.
  EXPECT_EQ(QDir(out).entryList(QDir::Files, QDir::Name),
            (QStringList{"Price List.pdf", "price list (2).pdf", "price list (3).pdf", "price list.pdf"}));
  EXPECT_EQ(Read(out + QStringLiteral("/Price List.pdf")), "from the project");
  EXPECT_EQ(Read(out + QStringLiteral("/price list (2).pdf")), "new prices");
  EXPECT_EQ(Read(out + QStringLiteral("/price list (3).pdf")), "last year's prices");
  QStringList paths;
  for (const UserConfigAttachment& row : stored) paths << row.Path;
  // Returned rows keep their input order. The Again row reaches the same file through docs/.., so
  // it shares the Prices copy instead of making a fourth. The link rows and the "File" row keep
  // their paths.
  EXPECT_EQ(paths, (QStringList{out + "/price list (2).pdf", rows[1].Path, out + "/price list (3).pdf",
                                out + "/Price List.pdf", out + "/price list (2).pdf", rows[5].Path, rows[6].Path}));
}

TEST_F(CopyFileAttachmentsTest, AFileThatCannotBeCopiedEndsTheRunNamingItAndTheReason) {
  const QString out = Path(QStringLiteral("out"));
  QDir().mkpath(out);
  Write(QStringLiteral("docs/folder/inside.txt"), "a folder, not a file");
  const struct {
    const char* path;
    const char* reason;
  } cases[] = {
      {"docs/gone.doc", "No such file or directory"},
      {"docs/folder", "it is a folder"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const QString source = Path(QString::fromLatin1(c.path));
    try {
      // The store argument is the real store, so only the missing source or the folder can cause
      // the failure.
      CopyFileAttachments({{QStringLiteral("Doc"), QStringLiteral("file"), source}}, out, Target());
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
      EXPECT_NE(std::string(error.what()).find(source.toStdString()), std::string::npos) << error.what();
      EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << error.what();
    }
  }
}

TEST_F(CopyFileAttachmentsTest, AFileAlreadyInTheFolderKeepsItsContent) {
  Write(QStringLiteral("work/files/attachment/manual.txt"), "from the opened project");
  const QString inPlace = Target() + QStringLiteral("/manual.txt");
  const QString roundabout = Path(QStringLiteral("work/files/../files/attachment/manual.txt"));
  // Here output and store are the same folder, and both rows name the file already in it, once
  // through a .. detour; the copy must not truncate the file or overwrite it with itself.
  CopyFileAttachments({{QStringLiteral("Manual"), QStringLiteral("file"), inPlace},
                       {QStringLiteral("Manual"), QStringLiteral("file"), roundabout}},
                      Target(), Target());
  EXPECT_EQ(Read(inPlace), "from the opened project");
}

}  // namespace
