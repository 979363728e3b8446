/*
 * Compares the lc plain-JPEG reader and writer, byte for byte and pixel for pixel, with Qt's own
 * JPEG plugin, using pictures built by Busy. Test files come from QImageWriter through QtJpeg, or
 * from libjpeg directly through Sampled to reach chroma samplings Qt does not write. ReadPlainJpeg
 * must decline the greyscale, text, colour-profile, EXIF, cut and non-JPEG files tested, yet
 * LoadPicture must still give what QImageReader gives for them. SavePicture's JPEG output must
 * equal Qt's bytes for every picture kind tested.
 */
#include "platform/imaging/plain_jpeg.h"
#include "platform/imaging/picture_file.h"

#include <QBuffer>
#include <QColorSpace>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

extern "C" {
#include <jpeglib.h>
}

namespace {

// Noise over gradients and a few hard edges, so that every part of the codec has work.
QImage Busy(QSize size, quint32 seed) {
  QImage picture(size, QImage::Format_RGB32);
  QRandomGenerator random(seed);
  for (int y = 0; y < size.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
    for (int x = 0; x < size.width(); ++x)
      line[x] = qRgb((x * 7 + int(random.bounded(40))) & 255, (y * 5) & 255, int(random.bounded(256)));
  }
  QPainter painter(&picture);
  // A solid rectangle, a third of each side in size and starting a third across and a quarter
  // down, adds hard edges inside the noise.
  painter.fillRect(QRect(QPoint(size.width() / 3, size.height() / 4), size / 3), QColor(20, 200, 90));
  return picture;
}

// Encodes into memory with QImageWriter; a quality of -1 leaves Qt's default, and the progressive
// and optimized switches are used only to make files for the decoding tests.
QByteArray QtJpeg(const QImage& picture, int quality, bool progressive = false, bool optimized = false) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "jpeg");
  writer.setQuality(quality);
  writer.setProgressiveScanWrite(progressive);
  writer.setOptimizedWrite(optimized);
  EXPECT_TRUE(writer.write(picture)) << qPrintable(writer.errorString());
  return buffer.data();
}

QImage QtRead(const QByteArray& bytes) {
  QBuffer buffer;
  buffer.setData(bytes);
  QImageReader reader(&buffer);
  // Auto-transform applies any EXIF orientation, so the reference picture is the one a viewer
  // would show.
  reader.setAutoTransform(true);
  return reader.read();
}

QImage WithDensity(QImage picture, int dotsPerMeter) {
  picture.setDotsPerMeterX(dotsPerMeter);
  // X and Y get different densities, so a reader or writer that copies one into the other is
  // caught.
  picture.setDotsPerMeterY(dotsPerMeter + 1);
  return picture;
}

QImage WithText(QImage picture) {
  picture.setText(QStringLiteral("Title"), QStringLiteral("A page"));
  return picture;
}

QImage WithColourSpace(QImage picture) {
  picture.setColorSpace(QColorSpace(QColorSpace::SRgb));
  return picture;
}

// An EXIF block saying the picture was taken turned a quarter (orientation 6), put right
// after the start of the file.
QByteArray WithExifRotation(const QByteArray& jpeg) {
  const QByteArray tiff = QByteArray("II*\0\x08\0\0\0", 8) + QByteArray("\x01\0", 2) +
                          QByteArray("\x12\x01\x03\0\x01\0\0\0\x06\0\0\0", 12) + QByteArray(4, '\0');
  const QByteArray body = QByteArray("Exif\0\0", 6) + tiff;
  // The segment length counts its own two bytes plus the body: 6 bytes of header and 26 of TIFF
  // data make 32, so length is 34.
  const int length = int(body.size()) + 2;
  // The length is written high byte first, and the whole segment goes in right after the file's
  // first two bytes, ahead of every other segment.
  return jpeg.left(2) + QByteArray("\xFF\xE1", 2) + char(length >> 8) + char(length & 255) + body + jpeg.mid(2);
}

// A JPEG with the chroma sampled as other cameras and programs do (Qt's writer always halves
// it both ways), written with the JPEG library itself.
QByteArray Sampled(const QImage& picture, int horizontal, int vertical) {
  // RGB888 stores three bytes per pixel in R, G, B order, which is what JCS_RGB with three input
  // components reads from each scanline.
  const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
  jpeg_compress_struct info;
  jpeg_error_mgr errors;
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* bytes = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &bytes, &size);
  info.image_width = JDIMENSION(rgb.width());
  info.image_height = JDIMENSION(rgb.height());
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 92, TRUE);
  // Only the first component's factors change, and the others keep the factors set by
  // jpeg_set_defaults; so 1x1 keeps chroma whole, and 2x2 halves it both ways.
  info.comp_info[0].h_samp_factor = horizontal;
  info.comp_info[0].v_samp_factor = vertical;
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    // libjpeg takes non-const rows, and the cast lets the image's own scanline be passed without a
    // copy.
    JSAMPROW row = const_cast<uchar*>(rgb.constScanLine(int(info.next_scanline)));
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  const QByteArray file(reinterpret_cast<const char*>(bytes), qsizetype(size));
  // The memory destination allocates the buffer itself, so it is released with std::free once
  // copied into the QByteArray.
  std::free(bytes);
  return file;
}

TEST(PlainJpeg, EveryChromaSamplingDecodesAsQtDecodesIt) {
  const QImage picture = Busy({123, 77}, 11);
  // Each pair sets luma's factors against chroma at one: 1x1 keeps chroma whole, 2x1 and 1x2 halve
  // it one way, and 2x2 halves it both ways.
  for (const auto& [horizontal, vertical] : {std::pair{1, 1}, {2, 1}, {1, 2}, {2, 2}}) {
    const QByteArray file = Sampled(picture, horizontal, vertical);
    QImage decoded;
    ASSERT_TRUE(lc::ReadPlainJpeg(file, decoded)) << horizontal << "x" << vertical;
    EXPECT_EQ(decoded, QtRead(file)) << horizontal << "x" << vertical;
  }
}

struct Encoding {
  const char* what;
  QSize size;
  int quality;
  int dotsPerMeter;
};

// The sizes cover a single pixel, sides that are not multiples of the 8-pixel block, and both
// orientations; densities range down to 1 dot per metre.
const Encoding kEncodings[] = {
    {"one pixel", {1, 1}, 100, 3780},
    {"odd sides", {17, 9}, 100, 3780},
    {"upright page", {207, 293}, 100, 3780},
    {"landscape", {301, 97}, 75, 3937},
    {"the default quality", {64, 48}, -1, 2835},
    {"lowest quality", {40, 40}, 0, 3780},
    {"dots per centimetre fit better", {50, 30}, 90, 1000},
    {"300 dpi", {33, 70}, 50, 11811},
    {"a tiny resolution", {12, 12}, 100, 1},
};

TEST(PlainJpeg, WritesTheBytesQtWritesAndReadsThemBackAsQtDoes) {
  for (const Encoding& c : kEncodings) {
    // Seeding with the width gives each case its own noise.
    const QImage picture = WithDensity(Busy(c.size, quint32(c.size.width())), c.dotsPerMeter);
    QBuffer ours;
    ours.open(QIODevice::WriteOnly);
    ASSERT_TRUE(lc::CanWritePlainJpeg(picture)) << c.what;
    ASSERT_TRUE(lc::WritePlainJpeg(picture, c.quality, ours)) << c.what;
    const QByteArray qt = QtJpeg(picture, c.quality);
    // Equal bytes mean the same headers, quantisation tables and density fields as Qt's writer
    // produces.
    EXPECT_EQ(ours.data(), qt) << c.what;

    for (const bool progressive : {false, true}) {
      // One flag drives both switches, giving a baseline file and a progressive, optimized file to
      // decode.
      const QByteArray file = QtJpeg(picture, c.quality, progressive, progressive);
      QImage decoded;
      ASSERT_TRUE(lc::ReadPlainJpeg(file, decoded)) << c.what;
      const QImage expected = QtRead(file);
      EXPECT_EQ(decoded, expected) << c.what << (progressive ? ", progressive" : "");
      EXPECT_EQ(decoded.format(), QImage::Format_RGB32) << c.what;
      EXPECT_EQ(decoded.dotsPerMeterX(), expected.dotsPerMeterX()) << c.what;
      EXPECT_EQ(decoded.dotsPerMeterY(), expected.dotsPerMeterY()) << c.what;
    }
  }
}

TEST(PlainJpeg, APictureOfTheSameSizeKeepsItsMemory) {
  const QByteArray file = QtJpeg(Busy({120, 80}, 1), 100);
  QImage buffer(120, 80, QImage::Format_RGB32);
  const uchar* memory = buffer.constBits();
  // The size and format already match, so the decoded pixels must land in the existing buffer
  // rather than a new allocation.
  ASSERT_TRUE(lc::ReadPlainJpeg(file, buffer));
  EXPECT_EQ(buffer.constBits(), memory);
  EXPECT_EQ(buffer, QtRead(file));

  // A different width needs a new buffer, and the result must still match Qt.
  QImage other(60, 80, QImage::Format_RGB32);
  ASSERT_TRUE(lc::ReadPlainJpeg(file, other));
  EXPECT_EQ(other, QtRead(file));
}

TEST(PlainJpeg, OtherFilesAreLeftToQtAndStillLoadAsQtReadsThem) {
  QTemporaryDir dir;
  const QImage busy = Busy({48, 32}, 7);
  QByteArray png;
  {
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    busy.save(&buffer, "PNG");
  }
  const QByteArray whole = QtJpeg(busy, 90);
  // A plain JPEG named "@2x" or "@3x" is read by Qt all the same: Qt marks it as drawn for
  // a denser screen.
  struct Case {
    const char* name;
    QByteArray bytes;
    // Because plain defaults to false, only the @2x and @3x cases expect ReadPlainJpeg to accept
    // the bytes.
    bool plain = false;
  };
  const Case cases[] = {
      {"grey.jpg", QtJpeg(busy.convertToFormat(QImage::Format_Grayscale8), 90)},
      {"comment.jpg", QtJpeg(WithText(busy), 90)},
      {"profile.jpg", QtJpeg(WithColourSpace(busy), 90)},
      {"turned.jpg", WithExifRotation(whole)},
      {"cut.jpg", whole.left(whole.size() * 2 / 3)},
      {"picture.jpg", png},
      {"nothing.jpg", whole.left(40)},
      {"page@2x.jpg", whole, true},
      {"page@3x.jpg", whole, true},
  };
  for (const Case& c : cases) {
    QImage decoded;
    EXPECT_EQ(lc::ReadPlainJpeg(c.bytes, decoded), c.plain) << c.name;
    const QString path = dir.filePath(QLatin1String(c.name));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(c.bytes);
    file.close();
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QImage expected = reader.read();
    // Where Qt reads nothing, LoadPicture must throw instead of returning a null picture.
    if (expected.isNull()) {
      EXPECT_THROW(lc::LoadPicture(path), std::runtime_error) << c.name;
      continue;
    }
    const QImage loaded = lc::LoadPicture(path);
    EXPECT_EQ(loaded, expected) << c.name;
    EXPECT_EQ(loaded.size(), expected.size()) << c.name;
    EXPECT_EQ(loaded.text(), expected.text()) << c.name;
    EXPECT_EQ(loaded.colorSpace(), expected.colorSpace()) << c.name;
    // The device pixel ratio is where the @2x and @3x names show, so LoadPicture must keep the
    // ratio Qt gives them.
    EXPECT_EQ(loaded.devicePixelRatio(), expected.devicePixelRatio()) << c.name;
  }
}

TEST(PlainJpeg, EveryPictureIsSavedAsQtsWriterWouldWriteIt) {
  QTemporaryDir dir;
  const QImage busy = Busy({64, 40}, 3);
  const struct {
    const char* what;
    QImage picture;
  } cases[] = {
      {"plain", busy},
      {"texts", WithText(busy)},
      {"colour space", WithColourSpace(busy)},
      {"24 bits", busy.convertToFormat(QImage::Format_RGB888)},
      {"grey", busy.convertToFormat(QImage::Format_Grayscale8)},
  };
  for (const auto& c : cases)
    for (const lc::PictureFile kind : {lc::PictureFile::Kept, lc::PictureFile::Scratch}) {
      const QString path = dir.filePath(QStringLiteral("page.jpg"));
      lc::SavePicture(c.picture, path, 100, kind);
      QFile file(path);
      ASSERT_TRUE(file.open(QIODevice::ReadOnly));
      EXPECT_EQ(file.readAll(), QtJpeg(c.picture, 100)) << c.what;
    }
}

TEST(PlainJpeg, ADeviceThatRefusesTheBytesFailsTheWrite) {
  QBuffer readOnly;
  readOnly.open(QIODevice::ReadOnly);
  // A buffer opened read-only refuses every write, so WritePlainJpeg must report failure instead
  // of success.
  EXPECT_FALSE(lc::WritePlainJpeg(Busy({300, 300}, 5), 100, readOnly));
  // ARGB32, RGB888 and null pictures are all refused here, even though SavePicture still writes an
  // RGB888 picture as Qt would.
  for (const QImage& refused : {Busy({8, 8}, 1).convertToFormat(QImage::Format_ARGB32),
                                Busy({8, 8}, 1).convertToFormat(QImage::Format_RGB888), QImage()})
    EXPECT_FALSE(lc::CanWritePlainJpeg(refused));
}

}  // namespace
