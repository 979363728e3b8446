/*
 * Turns lists of vector objects into a versioned binary stream for the system clipboard and back
 * again. EncodeVectObjects writes a header of magic number, version and count. Each object then
 * follows as its kind and corners, its length-prefixed UTF-8 text and font name, the remaining
 * properties, and a flag with, when set, a PNG picture. DecodeVectObjects reads the same order
 * through ReadObject, which checks every number against a range and every length against the bytes
 * left before it allocates anything. Any failure, or any bytes left over after the last object,
 * drops the whole list. ReadVectClipboard and WriteVectClipboard connect this codec to the
 * application clipboard under kVectClipboardFormat.
 */
#include "platform/vector/vect_clipboard.h"

#include "platform/vector/vect_pick.h"

#include <QBuffer>
#include <QClipboard>
#include <QDataStream>
#include <QGuiApplication>
#include <QImageReader>
#include <QImageWriter>
#include <QMimeData>

#include <memory>

namespace lc {
namespace {

// The first field of every stream; decoding stops at once when it differs.
constexpr quint32 kMagic = 0x4C435630;  // "LCV0"
// Any other version is rejected outright, so a change to the field order or layout needs a new
// number here.
constexpr quint16 kVersion = 1;

// Limits a list must keep to be read at all; far beyond anything the editor makes.
constexpr qint32 kMaxObjects = 10000;
constexpr quint32 kMaxTextBytes = 1 << 20;
constexpr quint32 kMaxFontNameBytes = 1024;
// Picture bytes up to this size pass the length check, but ReadPicture also refuses any PNG whose
// header declares a side beyond kMaxPictureSide.
constexpr quint32 kMaxPictureBytes = 64u << 20;
constexpr int kMaxPictureSide = 16384;
constexpr int kMaxFontHeight = 1 << 16;
// The line width range starts at -1 because highlight boxes store -1.
constexpr int kMaxLineWidth = 10000;

// Only the six kinds the editor draws are accepted; any other number in the stream fails the whole
// list.
bool KnownKind(int kind) {
  switch (kind) {
    case VectKind::Line:
    case VectKind::Box:
    case VectKind::Ellipse:
    case VectKind::Picture:
    case VectKind::Label:
    case VectKind::TextBox:
      return true;
    default:
      return false;
  }
}

// Encodes as PNG in memory. When encoding fails it returns an empty array, which the encoder
// writes as an object without a picture.
QByteArray PictureBytes(const QImage& picture) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "png");
  if (!writer.write(picture)) return QByteArray();
  return bytes;
}

// Writes a 32-bit length and then the raw bytes, not QDataStream's own byte-array form; ReadBytes
// reads exactly this layout.
void WriteBytes(QDataStream& out, const QByteArray& bytes) {
  out << quint32(bytes.size());
  out.writeRawData(bytes.constData(), int(bytes.size()));
}

// Reads what the writer above wrote; the length is checked against what is left
// before anything is allocated.
bool ReadBytes(QDataStream& in, quint32 limit, QByteArray& bytes) {
  quint32 size = 0;
  in >> size;
  if (in.status() != QDataStream::Ok || size > limit) return false;
  // A declared size of 500000 bytes with 20 bytes left fails here, before the buffer is ever
  // resized.
  const qint64 left = in.device()->bytesAvailable();
  if (qint64(size) > left) return false;
  bytes.resize(qsizetype(size));
  return in.readRawData(bytes.data(), int(size)) == int(size);
}

bool ReadText(QDataStream& in, quint32 limit, QString& text) {
  QByteArray bytes;
  if (!ReadBytes(in, limit, bytes)) return false;
  // Invalid UTF-8 is not treated as an error: fromUtf8 replaces bad sequences.
  text = QString::fromUtf8(bytes);
  return true;
}

// Inclusive at both ends: InRange(255, 0, 255) holds and InRange(256, 0, 255) does not.
bool InRange(qint32 value, qint64 low, qint64 high) { return value >= low && value <= high; }

bool ReadPicture(QDataStream& in, QImage& picture) {
  QByteArray bytes;
  if (!ReadBytes(in, kMaxPictureBytes, bytes)) return false;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "png");
  // The size comes from the PNG header alone, so an image declaring 20000 by 10 pixels is refused
  // before any pixel memory is allocated. An unreadable header gives an invalid size, which is
  // also refused.
  const QSize size = reader.size();
  if (!size.isValid() || size.width() > kMaxPictureSide || size.height() > kMaxPictureSide) return false;
  picture = reader.read();
  return !picture.isNull();
}

bool ReadObject(QDataStream& in, VectObject& o) {
  // The fields are read into locals in exactly the order EncodeVectObjects writes them and checked
  // there. Only then are they copied into `o`, so a failed read leaves `o` untouched.
  qint32 kind, endShape, x1, y1, x2, y2, fontHeight, fontStyle, textAlign, brushStyle, brushColor, lineColor, lineWidth,
      lineStyle, transparency, borderColor, borderStyle, textBackgroundStyle, styleFlags;
  bool highlight = false, pictureBorder = false, hasPicture = false;
  QString text, fontName;
  in >> kind >> endShape >> x1 >> y1 >> x2 >> y2;
  if (!ReadText(in, kMaxTextBytes, text) || !ReadText(in, kMaxFontNameBytes, fontName)) return false;
  in >> fontHeight >> fontStyle >> textAlign >> brushStyle >> brushColor >> lineColor >> lineWidth >> lineStyle >>
      transparency >> highlight >> borderColor >> borderStyle >> textBackgroundStyle >> pictureBorder >> styleFlags >>
      hasPicture;
  // One status check covers all the >> reads above, because once the stream has failed its status
  // stays failed.
  if (in.status() != QDataStream::Ok || !KnownKind(kind)) return false;
  for (qint32 corner : {x1, y1, x2, y2})
    if (!InRange(corner, -kMaxVectCoordinate, kMaxVectCoordinate)) return false;
  // fontStyle is held to the four VectFontStyle bits and styleFlags to VectStyle::All. The other
  // style numbers need only fit 0 .. 255, so unknown values get through and painting falls back to
  // its defaults. Colours are not checked, since ColorFromRgbValue uses only their low three
  // bytes.
  if (!InRange(fontHeight, -kMaxFontHeight, kMaxFontHeight) || !InRange(lineWidth, -1, kMaxLineWidth) ||
      !InRange(transparency, 0, 255) || !InRange(styleFlags, 0, VectStyle::All) || !InRange(endShape, 0, 255) ||
      !InRange(fontStyle, 0, 15) || !InRange(textAlign, 0, 255) || !InRange(brushStyle, 0, 255) ||
      !InRange(lineStyle, 0, 255) || !InRange(borderStyle, 0, 255) || !InRange(textBackgroundStyle, 0, 255))
    return false;
  QImage picture;
  // The picture is the last field of each record, so it is decoded only after every other field
  // has passed.
  if (hasPicture && !ReadPicture(in, picture)) return false;

  // The kind goes first: it decides whether the object keeps a font.
  o.setKind(kind);
  o.setEndShape(endShape);
  o.setCorners(x1, y1, x2, y2);
  o.setText(text);
  // setFontName cuts long names to kMaxFontNameLength, and the font setters do nothing for kinds
  // without a font.
  o.setFontName(fontName);
  o.setFontHeight(fontHeight);
  o.setFontStyle(fontStyle);
  o.setTextAlign(textAlign);
  o.setBrushStyle(brushStyle);
  o.setBrushColor(brushColor);
  o.setLineColor(lineColor);
  o.setLineWidth(lineWidth);
  o.setLineStyle(lineStyle);
  o.setTransparency(transparency);
  o.setHighlight(highlight);
  o.setBorderColor(borderColor);
  o.setBorderStyle(borderStyle);
  o.setTextBackgroundStyle(textBackgroundStyle);
  o.setPictureBorder(pictureBorder);
  o.setStyleFlags(styleFlags);
  o.setPicture(picture);
  return true;
}

}  // namespace

// Writes the count as given. An empty list encodes without complaint, but DecodeVectObjects
// rejects a count below 1, so such data never pastes anything.
QByteArray EncodeVectObjects(const std::vector<VectObject>& objects) {
  QByteArray data;
  QDataStream out(&data, QIODevice::WriteOnly);
  // Both directions pin the same stream version, so integer and bool encodings match between
  // writer and reader.
  out.setVersion(QDataStream::Qt_6_0);
  out << kMagic << kVersion << qint32(objects.size());
  for (const VectObject& o : objects) {
    out << qint32(o.kind()) << qint32(o.endShape()) << qint32(o.x1()) << qint32(o.y1()) << qint32(o.x2())
        << qint32(o.y2());
    WriteBytes(out, o.text().toUtf8());
    WriteBytes(out, o.fontName().toUtf8());
    out << qint32(o.fontHeight()) << qint32(o.fontStyle()) << qint32(o.textAlign()) << qint32(o.brushStyle())
        << qint32(o.brushColor()) << qint32(o.lineColor()) << qint32(o.lineWidth()) << qint32(o.lineStyle())
        << qint32(o.transparency()) << o.highlight() << qint32(o.borderColor()) << qint32(o.borderStyle())
        << qint32(o.textBackgroundStyle()) << o.pictureBorder() << qint32(o.styleFlags());
    // A null picture, or one that PNG encoding fails on, is written as a false flag with no bytes
    // after it.
    const QByteArray picture = o.picture().isNull() ? QByteArray() : PictureBytes(o.picture());
    out << !picture.isEmpty();
    if (!picture.isEmpty()) WriteBytes(out, picture);
  }
  return data;
}

std::vector<VectObject> DecodeVectObjects(const QByteArray& data) {
  QDataStream in(data);
  in.setVersion(QDataStream::Qt_6_0);
  quint32 magic = 0;
  quint16 version = 0;
  qint32 count = 0;
  in >> magic >> version >> count;
  if (in.status() != QDataStream::Ok || magic != kMagic || version != kVersion || count < 1 || count > kMaxObjects)
    return {};
  std::vector<VectObject> objects;
  for (qint32 i = 0; i < count; ++i) {
    VectObject o;
    if (!ReadObject(in, o)) return {};
    objects.push_back(std::move(o));
  }
  // Bytes after the declared number of objects mean the data is not what the encoder wrote, so the
  // whole list is dropped.
  if (!in.atEnd()) return {};
  return objects;
}

std::vector<VectObject> ReadVectClipboard() {
  // A clipboard holding nothing can give no mime data, hence the null check.
  const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
  if (!mime || !mime->hasFormat(QString::fromLatin1(kVectClipboardFormat))) return {};
  return DecodeVectObjects(mime->data(QString::fromLatin1(kVectClipboardFormat)));
}

// This checks only that the format is present. The data may still decode to nothing, so
// ReadVectClipboard can come back empty when this returns true.
bool VectClipboardHasObjects() {
  const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
  return mime && mime->hasFormat(QString::fromLatin1(kVectClipboardFormat));
}

void WriteVectClipboard(const std::vector<VectObject>& objects) {
  auto mime = std::make_unique<QMimeData>();
  mime->setData(QString::fromLatin1(kVectClipboardFormat), EncodeVectObjects(objects));
  QGuiApplication::clipboard()->setMimeData(mime.release());  // the clipboard owns it
}

}  // namespace lc
