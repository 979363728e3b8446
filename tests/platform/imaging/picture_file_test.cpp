/*
 * Tests lc::LoadPicture and lc::SavePicture on real files in a QTemporaryDir that each fixture
 * owns and removes afterwards. Failures arrive as std::runtime_error, and ErrorOf turns one into
 * its message so a test can look for the file name or the cause inside it. Saving is checked for
 * the round trip of every offered format and for flattening transparency into JPEG. It must also
 * leave an existing file intact when writing fails. For every PictureFile kind, the target must be
 * replaced whole, with ordinary permissions and no leftover files.
 */
#include "platform/imaging/picture_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

namespace {

// An ASSERT here ends only this helper, not the calling test, so callers wrap it in
// ASSERT_NO_FATAL_FAILURE.
void WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  ASSERT_EQ(file.write(bytes), bytes.size());
}

class PictureFileTest : public ::testing::Test {
 protected:
  QString Path(const char* name) const { return FDir.filePath(QLatin1String(name)); }
  void Write(const char* name, const QByteArray& bytes) const { WriteBytes(Path(name), bytes); }
  QTemporaryDir FDir;
};

// Returns the message of a std::runtime_error thrown by action, or "no error" if nothing is
// thrown; exceptions of other types pass through and fail the test.
std::string ErrorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const std::runtime_error& error) {
    return error.what();
  }
  return "no error";
}

TEST_F(PictureFileTest, AFileThatIsNoPictureGivesAnErrorNamingIt) {
  Write("notes.jpg", "this is no picture");
  // One file exists but holds text, and the other does not exist; both must give the same kind of
  // message, naming the file.
  for (const char* name : {"notes.jpg", "missing.png"}) {
    const std::string message = ErrorOf([&] { lc::LoadPicture(Path(name)); });
    EXPECT_NE(message.find("Cannot read the picture"), std::string::npos) << message;
    EXPECT_NE(message.find(name), std::string::npos) << message;
  }
}

TEST_F(PictureFileTest, TheFormatsThePicturePickersOfferAreReadAndWritten) {
  QImage picture(33, 21, QImage::Format_RGB32);
  picture.fill(QColor(10, 120, 200));
  // TIFF comes from Qt's image-format plugins package.
  for (const char* name : {"a.jpg", "a.png", "a.bmp", "a.tif", "a.tiff", "a.ico"}) {
    lc::SavePicture(picture, Path(name));
    EXPECT_EQ(lc::LoadPicture(Path(name)).size(), QSize(33, 21)) << name;
  }
}

TEST_F(PictureFileTest, TransparencyBecomesWhiteInAJpegAndStaysInAPng) {
  QImage picture(20, 10, QImage::Format_ARGB32);
  picture.fill(Qt::transparent);
  for (int x = 0; x < 10; ++x)
    for (int y = 0; y < 10; ++y) picture.setPixelColor(x, y, QColor(0, 0, 255));
  lc::SavePicture(picture, Path("flat.jpg"));
  lc::SavePicture(picture, Path("clear.png"));
  const QImage jpeg = lc::LoadPicture(Path("flat.jpg"));
  EXPECT_EQ(QImageReader(Path("flat.jpg")).format(), "jpeg");
  // Pixel (17,5) lies in the transparent right half and (2,5) in the blue left half; the margins
  // allow for JPEG's lossy colours.
  EXPECT_GT(qGray(jpeg.pixel(17, 5)), 245);  // was transparent: white, not black
  EXPECT_LT(qRed(jpeg.pixel(2, 5)), 20);
  EXPECT_GT(qBlue(jpeg.pixel(2, 5)), 230);
  EXPECT_EQ(lc::LoadPicture(Path("clear.png")).pixelColor(17, 5).alpha(), 0);
}

TEST_F(PictureFileTest, AFailedWriteSaysWhyAndLeavesTheOldFile) {
  QImage picture(4, 4, QImage::Format_RGB32);
  picture.fill(Qt::red);
  Write("old.jpg", "old content");
  // The three failures have different causes: an unknown extension, a missing folder, and a null
  // picture saved over an existing file.
  EXPECT_NE(ErrorOf([&] { lc::SavePicture(picture, Path("old.xyz")); }).find("unknown picture format"),
            std::string::npos);
  EXPECT_NE(ErrorOf([&] { lc::SavePicture(picture, Path("no/such/folder/a.jpg")); }).find("a.jpg"), std::string::npos);
  EXPECT_NE(ErrorOf([&] { lc::SavePicture(QImage(), Path("old.jpg")); }).find("old.jpg"), std::string::npos);
  QFile old(Path("old.jpg"));
  ASSERT_TRUE(old.open(QIODevice::ReadOnly));
  // The last failed save was aimed at old.jpg itself, so its bytes must be untouched.
  EXPECT_EQ(old.readAll(), "old content");
}

// Kept, scratch and remade pictures alike replace the old file whole, leave nothing beside
// it, and a write that fails names the file.
TEST_F(PictureFileTest, EveryKindOfPictureReplacesTheOldFileAndLeavesNothingBeside) {
  QImage picture(40, 30, QImage::Format_RGB32);
  picture.fill(Qt::blue);
  for (const lc::PictureFile kind : {lc::PictureFile::Kept, lc::PictureFile::Scratch, lc::PictureFile::Remade}) {
    SCOPED_TRACE(kind == lc::PictureFile::Kept ? "kept" : kind == lc::PictureFile::Scratch ? "scratch" : "remade");
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("1.jpg"));
    ASSERT_NO_FATAL_FAILURE(WriteBytes(target, "old content"));
    lc::SavePicture(picture, target, 100, kind);
    EXPECT_EQ(QImageReader(target).size(), QSize(40, 30));
    // QDir::Hidden also lists dot-files, so a hidden temporary file left beside the target would
    // show up here.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("1.jpg")});
    // The permissions any new file gets, not those of a private temporary file.
    const QString plain = dir.filePath(QStringLiteral("plain"));
    ASSERT_NO_FATAL_FAILURE(WriteBytes(plain, QByteArray()));
    // Comparing with a freshly created file keeps the expectation independent of the process's
    // umask.
    EXPECT_EQ(QFileInfo(target).permissions(), QFileInfo(plain).permissions());
    QFile::remove(plain);

    // A folder where the picture should go: nothing can be written in its place.
    const QString blocked = dir.filePath(QStringLiteral("2.jpg"));
    // With a file inside it, the folder is not empty and cannot be removed to make room for the
    // picture.
    ASSERT_TRUE(QDir().mkpath(blocked + QStringLiteral("/inside")));
    EXPECT_NE(ErrorOf([&] { lc::SavePicture(picture, blocked, 100, kind); }).find("2.jpg"), std::string::npos);
    EXPECT_TRUE(QFileInfo(blocked).isDir());
    // After the failed save, no file from the attempt may remain beside 1.jpg.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("1.jpg")});
  }
}

// A remade picture is written over the file in its place; a link there is replaced, never
// written through, so what it points to is left alone.
TEST_F(PictureFileTest, ARemadePictureReplacesALinkInItsPlace) {
  QImage picture(40, 30, QImage::Format_RGB32);
  picture.fill(Qt::blue);
  QTemporaryDir dir;
  QTemporaryDir outside;
  const QString elsewhere = outside.filePath(QStringLiteral("elsewhere.jpg"));
  ASSERT_NO_FATAL_FAILURE(WriteBytes(elsewhere, "not yours"));
  const QString linked = dir.filePath(QStringLiteral("3.jpg"));
  // The link's target sits in a second temporary folder, so the test can see whether anything
  // outside dir changes.
  ASSERT_TRUE(QFile::link(elsewhere, linked));

  lc::SavePicture(picture, linked, 100, lc::PictureFile::Remade);

  // The path is now a regular file holding the new picture, not the link it used to be.
  EXPECT_FALSE(QFileInfo(linked).isSymLink());
  EXPECT_EQ(QImageReader(linked).size(), QSize(40, 30));
  QFile untouched(elsewhere);
  ASSERT_TRUE(untouched.open(QIODevice::ReadOnly));
  EXPECT_EQ(untouched.readAll(), "not yours");
}

}  // namespace
