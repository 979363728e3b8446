/*
 * Round-trips vector objects through EncodeVectObjects and DecodeVectObjects and through the
 * system clipboard. It checks that any damaged or out-of-range input makes the decoder return an
 * empty list rather than part of one. Sample holds a text box, a reversed arrow line and a picture
 * object, most set away from their defaults so a lost field shows. HandMade writes a one-object
 * list field by field, so each case can break one value while the rest stays valid. Its field
 * order must follow the encoder's, which the range test asserts first.
 */
#include "platform/vector/vect_clipboard.h"

#include <QBuffer>
#include <QClipboard>
#include <QDataStream>
#include <QGuiApplication>
#include <QMimeData>

#include <gtest/gtest.h>

namespace lc {
namespace {

// Non-ASCII letters and a newline exercise the text encoding; the other setters use values a
// default object would not have.
std::vector<VectObject> Sample() {
  VectObject note;
  note.setKind(VectKind::TextBox);
  note.setCorners(5, 6, 105, 56);
  note.setText(QStringLiteral("Grüße\nzweite Zeile"));
  note.setFontName(QStringLiteral("DejaVu Sans"));
  note.setFontHeight(17);
  note.setFontStyle(VectFontStyle::Bold | VectFontStyle::Italic);
  note.setTextAlign(VectAlign::Centre);
  note.setBrushStyle(VectFill::Solid);
  note.setBrushColor(0x123456);
  note.setLineColor(0x654321);
  note.setBorderColor(255);
  note.setBorderStyle(VectLineStyle::Solid);
  note.setTextBackgroundStyle(VectFill::Solid);
  note.setTransparency(99);

  VectObject arrow;
  arrow.setKind(VectKind::Line);
  // Reversed corners check that encoding keeps corners as given instead of sorting them.
  arrow.setCorners(90, 80, -3, 7);  // right to left, upwards
  arrow.setEndShape(VectEndShape::Arrow);
  arrow.setLineWidth(6);
  arrow.setHighlight(true);

  VectObject blur;
  blur.setKind(VectKind::Picture);
  blur.setCorners(0, 0, 9, 4);
  // A 10x5 picture matches the inclusive corners 0..9 by 0..4.
  QImage picture(10, 5, QImage::Format_ARGB32);
  picture.fill(QColor(10, 200, 30));
  blur.setPicture(picture);
  blur.setPictureBorder(true);
  blur.setStyleFlags(VectStyle::Selectable | VectStyle::Movable | VectStyle::Visible);
  return {note, arrow, blur};
}

TEST(VectClipboard, EveryPropertyAndPictureComesBack) {
  const std::vector<VectObject> in = Sample();
  const std::vector<VectObject> out = DecodeVectObjects(EncodeVectObjects(in));
  ASSERT_EQ(out.size(), in.size());
  for (std::size_t i = 0; i < in.size(); ++i) {
    const VectObject& a = in[i];
    const VectObject& b = out[i];
    EXPECT_EQ(b.kind(), a.kind());
    EXPECT_EQ(b.endShape(), a.endShape());
    // QRect serves only as a four-int tuple here, so reversed corners are compared as stored.
    EXPECT_EQ(QRect(b.x1(), b.y1(), b.x2(), b.y2()), QRect(a.x1(), a.y1(), a.x2(), a.y2()));
    EXPECT_EQ(b.text(), a.text());
    EXPECT_EQ(b.fontName(), a.fontName());
    EXPECT_EQ(b.fontHeight(), a.fontHeight());
    EXPECT_EQ(b.fontStyle(), a.fontStyle());
    EXPECT_EQ(b.textAlign(), a.textAlign());
    EXPECT_EQ(b.brushStyle(), a.brushStyle());
    EXPECT_EQ(b.brushColor(), a.brushColor());
    EXPECT_EQ(b.lineColor(), a.lineColor());
    EXPECT_EQ(b.lineWidth(), a.lineWidth());
    EXPECT_EQ(b.transparency(), a.transparency());
    EXPECT_EQ(b.highlight(), a.highlight());
    EXPECT_EQ(b.borderColor(), a.borderColor());
    EXPECT_EQ(b.borderStyle(), a.borderStyle());
    EXPECT_EQ(b.textBackgroundStyle(), a.textBackgroundStyle());
    EXPECT_EQ(b.pictureBorder(), a.pictureBorder());
    EXPECT_EQ(b.styleFlags(), a.styleFlags());
    // Only the presence of a picture is compared in the loop; its size and pixels are checked for
    // the picture object below.
    EXPECT_EQ(b.picture().isNull(), a.picture().isNull());
  }
  EXPECT_EQ(out[2].picture().size(), QSize(10, 5));
  EXPECT_EQ(out[2].picture().pixelColor(3, 3), QColor(10, 200, 30));
}

// A list cut short anywhere, or followed by anything, reads as no list at all.
TEST(VectClipboard, DamagedListsGiveNothing) {
  const QByteArray whole = EncodeVectObjects(Sample());
  // Every proper prefix, the empty one included, must give an empty list, never the objects read
  // before the cut.
  for (int length = 0; length < whole.size(); ++length)
    ASSERT_TRUE(DecodeVectObjects(whole.left(length)).empty()) << "cut at " << length;
  // One extra zero byte is also rejected, so the decoder requires the data to end exactly after
  // the last object.
  EXPECT_TRUE(DecodeVectObjects(whole + QByteArray(1, '\0')).empty());
  QByteArray otherMagic = whole;
  // Changing the first byte breaks the header marker.
  otherMagic[0] = 'X';
  EXPECT_TRUE(DecodeVectObjects(otherMagic).empty());
}

// Lists written by hand: the header, then one object whose fields the case sets.
struct Fields {
  // The defaults describe one valid Box; each case changes a single member.
  qint32 count = 1;
  qint32 kind = VectKind::Box;
  qint32 x1 = 0;
  // This is only a claimed length: HandMade writes no text bytes, so only 0 is consistent.
  quint32 textLength = 0;
  qint32 lineWidth = 1;
  qint32 transparency = 255;
  bool hasPicture = false;
  QByteArray picture;
};

QByteArray HandMade(const Fields& f) {
  QByteArray data;
  QDataStream out(&data, QIODevice::WriteOnly);
  // A fixed stream version fixes how integers and bools are laid out, independent of the Qt in
  // use.
  out.setVersion(QDataStream::Qt_6_0);
  // The header is a 32-bit marker, a 16-bit version of 1, and the object count.
  out << quint32(0x4C435630) << quint16(1) << f.count;
  // After the kind and one zero field come x1 and three further coordinates: 0, 10 and 10.
  out << f.kind << qint32(0) << f.x1 << qint32(0) << qint32(10) << qint32(10);
  out << f.textLength;  // claimed length; no bytes follow unless it is 0
  out << quint32(0);    // font name
  // The remaining fields follow in the encoder's order, with lineWidth and transparency in the
  // slots the cases change.
  out << qint32(12) << qint32(0) << qint32(0) << qint32(0) << qint32(0) << qint32(0) << f.lineWidth << qint32(0)
      << f.transparency << false << qint32(0) << qint32(5) << qint32(1) << false << qint32(VectStyle::All)
      << f.hasPicture;
  // A picture is its byte length followed by the raw bytes.
  if (f.hasPicture) {
    out << quint32(f.picture.size());
    out.writeRawData(f.picture.constData(), int(f.picture.size()));
  }
  return data;
}

TEST(VectClipboard, ValuesOutsideWhatObjectsTakeGiveNothing) {
  // Guards the cases below: if the hand-made layout drifted from the encoder, every rejection
  // would pass for the wrong reason.
  ASSERT_EQ(DecodeVectObjects(HandMade(Fields{})).size(), 1u) << "the hand-made list itself is sound";
  struct Case {
    const char* what;
    Fields fields;
  };
  Fields noObjects;
  noObjects.count = 0;
  Fields tooMany;
  // Claims 2000000000 objects while the data holds one.
  tooMany.count = 2000000000;
  Fields unknownKind;
  unknownKind.kind = 4;
  Fields farAway;
  farAway.x1 = 2000000000;
  Fields hugeText;
  // A text length near the 32-bit limit with no bytes behind it.
  hugeText.textLength = 0xFFFFFFF0u;
  Fields wideLine;
  wideLine.lineWidth = 1 << 30;
  Fields badOpacity;
  // 256 is one above the 255 the sound default uses.
  badOpacity.transparency = 256;
  Fields notAPicture;
  notAPicture.hasPicture = true;
  // Bytes that begin like a PNG but are not an image.
  notAPicture.picture = QByteArray("\x89PNG not really", 15);
  const Case cases[] = {
      {"no objects", noObjects},
      {"more objects than the data holds", tooMany},
      {"unknown kind", unknownKind},
      {"position out of range", farAway},
      {"text longer than the data", hugeText},
      {"line width out of range", wideLine},
      {"opacity out of range", badOpacity},
      {"picture that does not decode", notAPicture},
  };
  // One bad value empties the whole result, not just the object it belongs to.
  for (const Case& c : cases) EXPECT_TRUE(DecodeVectObjects(HandMade(c.fields)).empty()) << c.what;
}

TEST(VectClipboard, TheSystemClipboardCarriesTheList) {
  WriteVectClipboard(Sample());
  EXPECT_TRUE(VectClipboardHasObjects());
  EXPECT_EQ(ReadVectClipboard().size(), 3u);

  // The clipboard takes ownership of the QMimeData it is given, so these objects are not deleted
  // here.
  auto foreign = new QMimeData;
  foreign->setText(QStringLiteral("plain text"));
  QGuiApplication::clipboard()->setMimeData(foreign);
  EXPECT_FALSE(VectClipboardHasObjects());
  EXPECT_TRUE(ReadVectClipboard().empty());

  auto damaged = new QMimeData;
  // Correct format name, undecodable payload: reading gives no objects.
  damaged->setData(QString::fromLatin1(kVectClipboardFormat), QByteArray("LCV0 garbage"));
  QGuiApplication::clipboard()->setMimeData(damaged);
  EXPECT_TRUE(ReadVectClipboard().empty());
}

}  // namespace
}  // namespace lc
