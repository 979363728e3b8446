// Which book entries are stored and which deflated, and that every entry comes back as it
// went in, through the player's unpacker and, with a password, through libzip.
#include "editor/publish/zip_archive.h"
#include "platform/audio/mp3_encode.h"
#include "platform/audio/wav_writer.h"
#include "player/unzip_package.h"

#include <zip.h>
#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "icon_fixture.h"

namespace {

// Closes without writing; these archives are only opened read-only.
struct ZipDiscard {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ZipDiscard>;

// A 300 by 200 picture with a filled box and a word on it, encoded in the given Qt image format,
// so each format yields a file of its own kind.
QByteArray PictureBytes(const char* format) {
  QImage picture(300, 200, QImage::Format_RGB32);
  picture.fill(Qt::white);
  QPainter painter(&picture);
  painter.fillRect(20, 20, 150, 90, QColor(30, 90, 160));
  painter.drawText(40, 160, QStringLiteral("page"));
  painter.end();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  picture.save(&buffer, format);
  return bytes;
}

// Half a second of a tone, as a WAV file and as the MP3 our narration encoder makes of it.
std::pair<QByteArray, QByteArray> SoundBytes(const QTemporaryDir& dir) {
  // Half a second is SampleRate / 2 steps, each pushing the same sample value twice; both files
  // are read back from disk after writing.
  const QString wav = dir.filePath(QStringLiteral("tone.wav"));
  const QString mp3 = dir.filePath(QStringLiteral("tone.mp3"));
  lc::audio::PcmFormat format;
  lc::audio::WavWriter writer;
  writer.Open(wav.toStdString(), format);
  std::vector<std::int16_t> samples;
  for (int i = 0; i < format.SampleRate / 2; ++i) {
    const auto value = static_cast<std::int16_t>(8000 * std::sin(i * 0.05));
    samples.insert(samples.end(), {value, value});
  }
  writer.Write(reinterpret_cast<const char*>(samples.data()), samples.size() * sizeof(std::int16_t));
  writer.Close();
  lc::audio::EncodeWavToMp3(wav.toStdString(), mp3.toStdString(), 128);
  return {ReadFileBytes(wav), ReadFileBytes(mp3)};
}

// Failures come back as marker texts in place of bytes, so a failed open or read shows up as a
// mismatch against the expected content.
QByteArray ReadEntry(zip_t* archive, const char* name, const char* password) {
  zip_file_t* file = zip_fopen_encrypted(archive, name, 0, password);
  if (!file) return QByteArray("<cannot open>");
  QByteArray bytes;
  char buffer[8192];
  zip_int64_t got = 0;
  while ((got = zip_fread(file, buffer, sizeof buffer)) > 0) bytes.append(buffer, static_cast<qsizetype>(got));
  zip_fclose(file);
  return got < 0 ? QByteArray("<damaged>") : bytes;
}

class ZipMethodsTest : public testing::Test {
 protected:
  QTemporaryDir dir;
  QString root = dir.filePath(QStringLiteral("Publish"));
  QString archive = dir.filePath(QStringLiteral("book.zip"));
  // Entry name, its bytes and how it must be kept: by what it holds, whatever its name.
  struct Case {
    QString Name;
    QByteArray Bytes;
    // The libzip compression method expected for the entry, ZIP_CM_STORE or ZIP_CM_DEFLATE.
    int Method;
  };
  std::vector<Case> cases;
  QStringList files;

  void SetUp() override {
    const auto [wav, mp3] = SoundBytes(dir);
    const QByteArray jpeg = PictureBytes("jpg");
    const QByteArray text = QByteArray("<UserConfig>") + QByteArray(4000, 'a') + "</UserConfig>";
    // Several names do not match their content: the JPEG under a .txt name must be stored and the
    // text under a .jpg name deflated, so the choice follows the bytes. WAV and BMP content is
    // deflated like the script, page and XML.
    cases = {
        {"files/normalpic/1.jpg", jpeg, ZIP_CM_STORE},
        {"files/modepic/1.jpg", PictureBytes("jpg"), ZIP_CM_STORE},
        {"files/logo/logo.png", PictureBytes("png"), ZIP_CM_STORE},
        {"files/attachment/anim.gif", PictureBytes("gif"), ZIP_CM_STORE},
        {"files/backgroundmusic/1.mp3", mp3, ZIP_CM_STORE},
        {"files/attachment/photo of the board.txt", jpeg, ZIP_CM_STORE},
        {"files/attachment/not a picture.jpg", text, ZIP_CM_DEFLATE},
        {"files/attachment/voice.wav", wav, ZIP_CM_DEFLATE},
        {"files/attachment/table.bmp", PictureBytes("bmp"), ZIP_CM_DEFLATE},
        {"files/userconfig/UserConfig.xml", text, ZIP_CM_DEFLATE},
        {"files/attachment/empty.txt", QByteArray(), ZIP_CM_DEFLATE},
        {"Presenter.js", "(function(){" + QByteArray(3000, ' ') + "})();", ZIP_CM_DEFLATE},
        {"My Book.html", "<html>" + QByteArray(3000, ' ') + "</html>", ZIP_CM_DEFLATE},
    };
    for (const Case& c : cases) {
      ASSERT_FALSE(c.Bytes.startsWith("<cannot")) << c.Name.toStdString();
      WriteFileBytes(root + QLatin1Char('/') + c.Name, c.Bytes);
      files << root + QLatin1Char('/') + c.Name;
    }
  }

  Archive Open() const {
    int error = 0;
    // ZIP_CHECKCONS has libzip check the archive's consistency while opening it, so a malformed
    // archive already fails here.
    Archive zip(zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error));
    EXPECT_TRUE(zip) << "libzip error " << error;
    return zip;
  }
};

TEST_F(ZipMethodsTest, CompressedContentIsStoredTheRestDeflatedAndAllUnpacksAsItWas) {
  WriteZipArchive(root, files, archive, QString());
  const Archive zip = Open();
  ASSERT_TRUE(zip);
  // Exactly one entry per file, with no folder entries or extras.
  ASSERT_EQ(zip_get_num_entries(zip.get(), 0), static_cast<zip_int64_t>(cases.size()));
  for (const Case& c : cases) {
    zip_stat_t stat;
    ASSERT_EQ(zip_stat(zip.get(), c.Name.toUtf8().constData(), 0, &stat), 0) << c.Name.toStdString();
    // An empty file has nothing to deflate; either method keeps it.
    if (!c.Bytes.isEmpty()) EXPECT_EQ(stat.comp_method, c.Method) << c.Name.toStdString();
    EXPECT_EQ(stat.encryption_method, ZIP_EM_NONE) << c.Name.toStdString();
  }

  const QString unpacked = dir.filePath(QStringLiteral("unpacked"));
  const player::TUnzipResult result = player::UnzipPackage(archive.toStdString(), unpacked.toStdString());
  EXPECT_EQ(result.Error, "");
  // gtest evaluates the streamed message only when the check fails, so front() is only reached
  // when Skipped holds something.
  EXPECT_TRUE(result.Skipped.empty()) << result.Skipped.front();
  EXPECT_EQ(result.FilesWritten, static_cast<int>(cases.size()));
  // Every file, the empty one included, must come back from the player's unpacker byte for byte.
  for (const Case& c : cases)
    EXPECT_EQ(ReadFileBytes(unpacked + QLatin1Char('/') + c.Name), c.Bytes) << c.Name.toStdString();

  // A common unpacking tool finds every entry sound too.
  const QString unzip = QStandardPaths::findExecutable(QStringLiteral("unzip"));
  // Skipping at this point still keeps any failure already recorded above.
  if (unzip.isEmpty()) GTEST_SKIP() << "no unzip program to check the archive with";
  QProcess check;
  // unzip -t tests every entry without extracting anything; exit code 0 means all passed.
  check.start(unzip, {QStringLiteral("-t"), archive});
  ASSERT_TRUE(check.waitForFinished());
  EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardOutput().toStdString();
}

TEST_F(ZipMethodsTest, WithAPasswordStoredAndDeflatedEntriesAreAllEncryptedAndComeBackWhole) {
  const QByteArray password =
      "s\xc3\xa9"
      "cret";
  WriteZipArchive(root, files, archive, QString::fromUtf8(password));
  const Archive zip = Open();
  ASSERT_TRUE(zip);
  for (const Case& c : cases) {
    const QByteArray name = c.Name.toUtf8();
    zip_stat_t stat;
    ASSERT_EQ(zip_stat(zip.get(), name.constData(), 0, &stat), 0) << name.constData();
    if (!c.Bytes.isEmpty()) EXPECT_EQ(stat.comp_method, c.Method) << name.constData();
    // With a password, every entry is AES-256 encrypted, stored or deflated, and keeps the same
    // compression method as without one.
    EXPECT_EQ(stat.encryption_method, ZIP_EM_AES_256) << name.constData();
    // Without the password the entry does not even open.
    EXPECT_EQ(ReadEntry(zip.get(), name.constData(), nullptr), "<cannot open>") << name.constData();
    EXPECT_EQ(ReadEntry(zip.get(), name.constData(), password.constData()), c.Bytes) << name.constData();
  }
  // The player is given no password: it unpacks none of them rather than garbage.
  const player::TUnzipResult result =
      player::UnzipPackage(archive.toStdString(), dir.filePath(QStringLiteral("unpacked")).toStdString());
  // Nothing is written, and every entry is listed in Skipped.
  EXPECT_EQ(result.FilesWritten, 0);
  EXPECT_EQ(result.Skipped.size(), cases.size());
}

TEST_F(ZipMethodsTest, ProgressRisesToTheWhole) {
  std::vector<double> reported;
  WriteZipArchive(root, files, archive, QString(), [&reported](double done) { reported.push_back(done); });
  ASSERT_FALSE(reported.empty());
  // The reports never go down, and the last one is exactly 1.0.
  EXPECT_TRUE(std::is_sorted(reported.begin(), reported.end()));
  EXPECT_DOUBLE_EQ(reported.back(), 1.0);
}

}  // namespace
