#include "editor/publish/exe_book.h"

#include <zlib.h>
#include <QFile>
#include <QProcess>
#include <stdexcept>

#include <gtest/gtest.h>

#include "common/protocol/exe_config.h"
#include "editor/publish/zip_archive.h"
#include "icon_fixture.h"

namespace {

QByteArray Crc32Hex(const QByteArray& bytes) {
  const uLong crc =
      crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size()));
  return QByteArray::number(static_cast<qulonglong>(crc), 16).rightJustified(8, '0');
}

TEST(AppendFileWithSize, PutsTheArchiveAndItsTrailerAtTheEnd) {
  PublishScratch scratch;
  const QString target = scratch.File(QStringLiteral("book.exe"));
  const QString archive = scratch.File(QStringLiteral("files.zip"));
  WriteFileBytes(target, "PLAYER");
  QByteArray payload(2000000, '\0');
  // A non-repeating fill makes a misplaced or shifted copy of the archive show up in the
  // comparison below.
  for (int i = 0; i < payload.size(); ++i) payload[i] = static_cast<char>(i * 7);
  WriteFileBytes(archive, payload);

  ASSERT_TRUE(AppendFileWithSize(archive, target));
  const QByteArray book = ReadFileBytes(target);
  // The layout is the player bytes, then the archive unchanged, then the four trailer bytes, which
  // this test pins exactly.
  ASSERT_EQ(book.size(), 6 + 2000000 + 4);
  EXPECT_EQ(book.left(6), "PLAYER");
  EXPECT_EQ(book.mid(6, 2000000), payload);
  EXPECT_EQ(book.right(4), QByteArray("\x84\x84\x1e\x00", 4));
}

TEST(AppendFileWithSize, FailsWithoutTouchingTheTarget) {
  PublishScratch scratch;
  const QString target = scratch.File(QStringLiteral("book.exe"));
  const QString huge = scratch.File(QStringLiteral("huge.zip"));
  WriteFileBytes(target, "PLAYER");
  // Sparse: one byte more than the trailer can count, without writing 4 GiB.
  QFile file(huge);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.resize(0xFFFFFFFCll));
  file.close();

  // A missing archive, an archive too large to count and a missing target must all fail. The
  // target keeps its six bytes, and a missing target is not created.
  EXPECT_FALSE(AppendFileWithSize(scratch.File(QStringLiteral("missing.zip")), target));
  EXPECT_FALSE(AppendFileWithSize(huge, target));
  EXPECT_EQ(ReadFileBytes(target), "PLAYER");
  EXPECT_FALSE(AppendFileWithSize(huge, scratch.File(QStringLiteral("missing.exe"))));
  EXPECT_FALSE(QFile::exists(scratch.File(QStringLiteral("missing.exe"))));
}

class BuildExeBookTest : public testing::Test {
 protected:
  PublishScratch scratch;
  // Members are initialised in declaration order, so scratch exists before the paths below are
  // built from it.
  QString target = scratch.File(QStringLiteral("My Book.exe"));
  QString icon = scratch.File(QStringLiteral("book.ico"));
  QString archive = scratch.File(QStringLiteral("files.zip"));
  QByteArray iconBytes = MakeIcon({QByteArray(120, 'r'), QByteArray(240, 'g')});

  void SetUp() override {
    WriteFileBytes(icon, iconBytes);
    const QString root = scratch.File(QStringLiteral("Publish"));
    QDir().mkpath(root + QStringLiteral("/files/userconfig"));
    WriteFileBytes(root + QStringLiteral("/files/userconfig/UserConfig.xml"), "<config/>");
    WriteFileBytes(root + QStringLiteral("/Presenter.js"), "// viewer");
    protocol::WriteExeConfig(root + QStringLiteral("/ExeConfig.xml"), {QStringLiteral("Book"), 1, "800", "600"});
    // Entries are named relative to root, so the book should list files/userconfig/UserConfig.xml,
    // Presenter.js and ExeConfig.xml in this order.
    WriteZipArchive(root,
                    {root + QStringLiteral("/files/userconfig/UserConfig.xml"), root + QStringLiteral("/Presenter.js"),
                     root + QStringLiteral("/ExeConfig.xml")},
                    archive, QString());
  }

  // Returns the text of the error a build throws, or an empty string on success, so tests can
  // compare messages directly.
  QString Build() {
    try {
      BuildExeBook(QStringLiteral(LEAFCAST_PLAYER_STANDIN), target, icon, archive);
    } catch (const std::exception& error) {
      return QString::fromUtf8(error.what());
    }
    return {};
  }
};

TEST_F(BuildExeBookTest, TheBookStartsFindsItsArchiveAndShowsItsIcon) {
  ASSERT_EQ(Build(), QString());
  EXPECT_TRUE(QFile::permissions(target) & QFileDevice::ExeOwner);

  QProcess book;
  book.start(target, {});
  ASSERT_TRUE(book.waitForFinished(30000)) << book.errorString().toStdString();
  ASSERT_EQ(book.exitCode(), 0);
  const QList<QByteArray> lines = book.readAllStandardOutput().split('\n');
  ASSERT_GE(lines.size(), 5);
  // The archive found inside the book must be exactly as long as the ZIP file built in SetUp and
  // must hold its three entries.
  EXPECT_EQ(lines[0], "archive " + QByteArray::number(QFile(archive).size()) + " 3");
  EXPECT_EQ(lines[1], "entry files/userconfig/UserConfig.xml");
  EXPECT_EQ(lines[2], "entry Presenter.js");
  EXPECT_EQ(lines[3], "entry ExeConfig.xml");
  // The icon read back from the book's resources must rebuild the icon file byte for byte.
  EXPECT_EQ(lines[4], "icon " + QByteArray::number(iconBytes.size()) + " " + Crc32Hex(iconBytes));
}

TEST_F(BuildExeBookTest, AnOldBookAtTheTargetIsReplaced) {
  WriteFileBytes(target, QByteArray(50 * 1024 * 1024, 'o'));
  ASSERT_EQ(Build(), QString());
  const QByteArray book = ReadFileBytes(target);
  // None of the 50 MiB old file may remain: the book holds only the player, the archive and the
  // trailer.
  EXPECT_EQ(book.size(), QFile(LEAFCAST_PLAYER_STANDIN).size() + QFile(archive).size() + 4);
}

TEST_F(BuildExeBookTest, FailuresLeaveNoHalfMadeBook) {
  struct Failure {
    const char* what;
    std::function<void()> prepare;
    QString message;
  };
  const Failure failures[] = {
      {"bad icon", [&] { WriteFileBytes(icon, "MZ-not-an-icon"); },
       QStringLiteral("Resource update error: Icon file is invalid")},
      {"archive missing", [&] { QFile::remove(archive); },
       QStringLiteral("Cannot append the book archive \"%1\" to \"%2\": \"%1\": No such file or directory")
           .arg(archive, target)},
      {"archive too large",
       [&] {
         QFile file(archive);
         // This sparse archive has 4294967292 bytes, one more than the limit in the message;
         // 4294967291 plus the four trailer bytes is the largest 32-bit value.
         ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.resize(0xFFFFFFFCll));
       },
       QStringLiteral("The book archive \"%1\" is too large for an EXE book: 4294967292 bytes, at most 4294967291.")
           .arg(archive)},
  };
  for (const Failure& failure : failures) {
    // SetUp runs again before each case, rewriting the icon and the archive that an earlier case
    // spoiled or removed.
    SetUp();
    failure.prepare();
    EXPECT_EQ(Build(), failure.message) << failure.what;
    // Whichever step failed, no partial book may be left at the target.
    EXPECT_FALSE(QFile::exists(target)) << failure.what;
  }
}

// A player that cannot be copied is named with the reason, rather than left for the
// icon step to stumble over.
TEST_F(BuildExeBookTest, APlayerThatCannotBeCopiedIsNamedWithTheReason) {
  BuildExeBook(QStringLiteral(LEAFCAST_PLAYER_STANDIN), target, icon, archive);  // an earlier book
  const QString player = scratch.File(QStringLiteral("no-player"));
  try {
    BuildExeBook(player, target, icon, archive);
    ADD_FAILURE() << "no error";
  } catch (const std::exception& error) {
    EXPECT_EQ(QString::fromUtf8(error.what()),
              QStringLiteral("Cannot open \"%1\": No such file or directory").arg(player));
  }
  // The failed build also removed the book left by the earlier run.
  EXPECT_FALSE(QFile::exists(target));
}

}  // namespace
