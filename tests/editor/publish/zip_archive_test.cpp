/*
 * Drives WriteZipArchive on a fresh four-file Publish folder and reopens each result read-only
 * with libzip. OpenArchive, EntryNames and ReadEntry wrap the libzip calls. The tests cover entry
 * names relative to the root and deflated, unencrypted entries without a password. They also cover
 * a password that every entry demands, an old archive being replaced rather than updated, and
 * failures that name the file, leave out the password and keep the old archive.
 */
#include "editor/publish/zip_archive.h"

#include <zip.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "icon_fixture.h"

namespace {

struct ZipClose {
  // zip_discard rather than zip_close: archives here are only opened read-only, so releasing one
  // must not write anything back.
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ZipClose>;

Archive OpenArchive(const QString& path) {
  int error = 0;
  Archive archive(zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error));
  // EXPECT rather than ASSERT, since a fatal assertion cannot return from a function that returns
  // a value; each caller then does ASSERT_TRUE on the result.
  EXPECT_TRUE(archive) << "libzip error " << error;
  return archive;
}

std::set<std::string> EntryNames(zip_t* archive) {
  std::set<std::string> names;
  // A set, so the comparison ignores the order in which libzip lists the entries.
  for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) names.insert(zip_get_name(archive, i, 0));
  return names;
}

// The entry's bytes, or the libzip error code when it cannot be read.
std::pair<QByteArray, int> ReadEntry(zip_t* archive, const char* name, const char* password) {
  zip_file_t* file = zip_fopen_encrypted(archive, name, 0, password);
  // When the entry cannot be opened, as with no password or a wrong one, the bytes are empty and
  // the code is the one libzip left on the archive.
  if (!file) return {{}, zip_error_code_zip(zip_get_error(archive))};
  QByteArray bytes;
  char buffer[4096];
  zip_int64_t got = 0;
  while ((got = zip_fread(file, buffer, sizeof buffer)) > 0) bytes.append(buffer, static_cast<qsizetype>(got));
  // zip_fread returns 0 at the end and a negative count on failure, so only a negative last result
  // counts as an error.
  const int error = got < 0 ? zip_error_code_zip(zip_file_get_error(file)) : 0;
  zip_fclose(file);
  return {bytes, error};
}

class ZipArchiveTest : public testing::Test {
 protected:
  QTemporaryDir dir;
  // Declared after dir so that dir exists when these paths are built from it; members initialise
  // in declaration order.
  QString root = dir.filePath(QStringLiteral("Publish"));
  QString archive = dir.filePath(QStringLiteral("book.zip"));
  QStringList files;

  void SetUp() override {
    for (const char* name :
         {"files/normalpic/1.jpg", "files/userconfig/UserConfig.xml", "Presenter.js", "My Flash.html"}) {
      const QString path = root + QLatin1Char('/') + QLatin1String(name);
      QDir().mkpath(QFileInfo(path).path());
      // 2000 repeated bytes make each file easily compressible, and the leading text lets the
      // password test check that the right content came back.
      WriteFileBytes(path, QByteArray("content of ") + name + QByteArray(2000, 'x'));
      files << path;
    }
  }
};

TEST_F(ZipArchiveTest, StoresFilesUnderTheirRelativeNames) {
  WriteZipArchive(root, files, archive, QString());
  const Archive zip = OpenArchive(archive);
  ASSERT_TRUE(zip);
  EXPECT_EQ(EntryNames(zip.get()), (std::set<std::string>{"files/normalpic/1.jpg", "files/userconfig/UserConfig.xml",
                                                          "Presenter.js", "My Flash.html"}));
  const auto [bytes, error] = ReadEntry(zip.get(), "files/normalpic/1.jpg", nullptr);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(bytes, ReadFileBytes(files[0]));
  zip_stat_t stat;
  ASSERT_EQ(zip_stat(zip.get(), "Presenter.js", 0, &stat), 0);
  // Without a password, an ordinary script entry is deflated and not encrypted.
  EXPECT_EQ(stat.comp_method, ZIP_CM_DEFLATE);
  EXPECT_EQ(stat.encryption_method, ZIP_EM_NONE);
}

TEST_F(ZipArchiveTest, APasswordIsNeededForEveryEntry) {
  WriteZipArchive(root, files, archive, QStringLiteral("s\u00e9cret"));
  const Archive zip = OpenArchive(archive);
  ASSERT_TRUE(zip);
  for (const std::string& name : EntryNames(zip.get())) {
    // With no password libzip reports it as missing, the plain ASCII spelling is rejected as
    // wrong, and only the password given as UTF-8 bytes opens the entry.
    EXPECT_EQ(ReadEntry(zip.get(), name.c_str(), nullptr).second, ZIP_ER_NOPASSWD) << name;
    EXPECT_EQ(ReadEntry(zip.get(), name.c_str(), "secret").second, ZIP_ER_WRONGPASSWD) << name;
    const auto [bytes, error] = ReadEntry(zip.get(), name.c_str(),
                                          "s\xc3\xa9"
                                          "cret");
    EXPECT_EQ(error, 0) << name;
    EXPECT_TRUE(bytes.startsWith("content of " + QByteArray(name.c_str()))) << name;
  }
}

TEST_F(ZipArchiveTest, AnOldArchiveIsReplacedNotUpdated) {
  // The first archive is encrypted and holds two entries; after the second write, of one other
  // file with no password, only that entry remains and it reads without a password.
  WriteZipArchive(root, {files[0], files[1]}, archive, QStringLiteral("old"));
  WriteZipArchive(root, {files[2]}, archive, QString());
  const Archive zip = OpenArchive(archive);
  ASSERT_TRUE(zip);
  EXPECT_EQ(EntryNames(zip.get()), std::set<std::string>{"Presenter.js"});
  EXPECT_EQ(ReadEntry(zip.get(), "Presenter.js", nullptr).second, 0);
}

TEST_F(ZipArchiveTest, FailuresNameTheFileNeverThePasswordAndKeepTheOldArchive) {
  WriteZipArchive(root, files, archive, QString());
  const QByteArray before = ReadFileBytes(archive);
  const QString password = QStringLiteral("hunter2-secret");
  // One list adds a file that does not exist under the root; the other adds a file that exists by
  // the time the loop runs but lies outside the root.
  const QStringList cases[] = {
      files + QStringList{root + QStringLiteral("/missing.jpg")},
      files + QStringList{dir.filePath(QStringLiteral("outside.txt"))},
  };
  WriteFileBytes(dir.filePath(QStringLiteral("outside.txt")), "x");
  for (const QStringList& list : cases) {
    try {
      WriteZipArchive(root, list, archive, password);
      ADD_FAILURE() << "no error for " << list.last().toStdString();
    } catch (const std::runtime_error& error) {
      const std::string text = error.what();
      // The message must contain the failing file's name but no part of the password.
      EXPECT_NE(text.find(QFileInfo(list.last()).fileName().toStdString()), std::string::npos) << text;
      EXPECT_EQ(text.find("hunter2"), std::string::npos) << text;
    }
    // A failed write leaves the earlier archive byte for byte as it was.
    EXPECT_EQ(ReadFileBytes(archive), before);
  }
}

TEST_F(ZipArchiveTest, AnArchiveInAMissingFolderIsAnError) {
  const QString nowhere = dir.filePath(QStringLiteral("no/such/folder/book.zip"));
  try {
    WriteZipArchive(root, files, nowhere, QStringLiteral("hunter2"));
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find("book.zip"), std::string::npos) << error.what();
    EXPECT_EQ(std::string(error.what()).find("hunter2"), std::string::npos) << error.what();
  }
  // No archive, not even a partial one, is left at the unreachable path.
  EXPECT_FALSE(QFile::exists(nowhere));
}

}  // namespace
