#include "icon_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <stdexcept>

namespace {

// Icon files are little-endian, so each value is converted before its bytes are appended.
void Append16(QByteArray& out, quint16 value) {
  const quint16 le = qToLittleEndian(value);
  out.append(reinterpret_cast<const char*>(&le), 2);
}

void Append32(QByteArray& out, quint32 value) {
  const quint32 le = qToLittleEndian(value);
  out.append(reinterpret_cast<const char*>(&le), 4);
}

}  // namespace

QString PublishScratch::CopyOfPlayer(const QString& name) const {
  const QString copy = File(name);
  if (!QFile::copy(QStringLiteral(LEAFCAST_PLAYER_STANDIN), copy)) throw std::runtime_error("cannot copy the player");
  return copy;
}

QByteArray MakeIcon(const std::vector<QByteArray>& images) {
  QByteArray icon;
  Append16(icon, 0);
  Append16(icon, 1);
  Append16(icon, static_cast<quint16>(images.size()));
  // Image data starts after the 6-byte header and 16 bytes per entry. For images of 120 and 240
  // bytes, the offsets are 38 and 158.
  quint32 offset = 6 + 16 * static_cast<quint32>(images.size());
  for (std::size_t i = 0; i < images.size(); ++i) {
    const char side = static_cast<char>(16 * (i + 1));
    // Width and height come first, then a zero colour count and a zero reserved byte; planes 1 and
    // 32 bits per pixel follow.
    icon.append(side).append(side).append('\0').append('\0');
    Append16(icon, 1);
    Append16(icon, 32);
    Append32(icon, static_cast<quint32>(images[i].size()));
    Append32(icon, offset);
    offset += static_cast<quint32>(images[i].size());
  }
  for (const QByteArray& image : images) icon += image;
  return icon;
}

QByteArray ReadFileBytes(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read " + path.toStdString());
  return file.readAll();
}

void WriteFileBytes(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  // A short write also counts as a failure, so a test never goes on with a partly written file.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
    throw std::runtime_error("cannot write " + path.toStdString());
  }
}
