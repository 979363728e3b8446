#include "platform/imaging/plain_jpeg.h"

#include <QColorSpace>
#include <QIODevice>
#include <QImageReader>
#include <QtMath>

#include <algorithm>
#include <array>
#include <cmath>
#include <csetjmp>
#include <cstdio>  // jpeglib.h needs FILE declared first
#include <memory>

extern "C" {
#include <jpeglib.h>
}

namespace lc {
namespace {

// The 32-bit pixel as it lies in memory, for the library's colour conversion. Decoding
// names the fourth byte alpha so that the library sets it opaque; on the way out it is
// left unread.
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
constexpr J_COLOR_SPACE kDecodedPixel = JCS_EXT_BGRA;
constexpr J_COLOR_SPACE kEncodedPixel = JCS_EXT_BGRX;
#else
constexpr J_COLOR_SPACE kDecodedPixel = JCS_EXT_ARGB;
constexpr J_COLOR_SPACE kEncodedPixel = JCS_EXT_XRGB;
#endif

// The library reports a fatal error by calling error_exit, which must not return: it jumps
// back to the setjmp of the step that was running. The steps below therefore hold nothing
// that needs a destructor between their setjmp and the library's calls.
struct JumpingErrors {
  jpeg_error_mgr manager;
  std::jmp_buf back;
};

extern "C" void JumpBack(j_common_ptr info) { std::longjmp(reinterpret_cast<JumpingErrors*>(info->err)->back, 1); }

// Warnings are counted by the library; a file that gave any is left to Qt's reader, which
// logs them.
extern "C" void KeepQuiet(j_common_ptr) {}

void SetUpErrors(JumpingErrors& errors) {
  jpeg_std_error(&errors.manager);
  errors.manager.error_exit = JumpBack;
  errors.manager.output_message = KeepQuiet;
}

struct Decompressor {
  JumpingErrors errors;
  jpeg_decompress_struct info;

  Decompressor() {
    SetUpErrors(errors);
    info.err = &errors.manager;
    jpeg_create_decompress(&info);
  }
  ~Decompressor() { jpeg_destroy_decompress(&info); }
  Decompressor(const Decompressor&) = delete;
  Decompressor& operator=(const Decompressor&) = delete;
};

bool ReadHeader(Decompressor& d, const QByteArray& file) {
  if (setjmp(d.errors.back)) return false;
  jpeg_mem_src(&d.info, reinterpret_cast<const unsigned char*>(file.constData()), (unsigned long)file.size());
  // Comments, EXIF data (which may turn the picture) and colour profiles all change what
  // Qt's reader makes of a file; their presence alone sends it there.
  for (const int marker : {int(JPEG_COM), JPEG_APP0 + 1, JPEG_APP0 + 2}) jpeg_save_markers(&d.info, marker, 16);
  return jpeg_read_header(&d.info, TRUE) == JPEG_HEADER_OK;
}

bool IsPlainColour(const jpeg_decompress_struct& info) {
  if (info.marker_list != nullptr) return false;
  return info.num_components == 3 && (info.jpeg_color_space == JCS_YCbCr || info.jpeg_color_space == JCS_RGB);
}

bool Decode(Decompressor& d, uchar* bits, qsizetype stride) {
  if (setjmp(d.errors.back)) return false;
  jpeg_start_decompress(&d.info);
  std::array<JSAMPROW, 16> rows{};
  while (d.info.output_scanline < d.info.output_height) {
    const JDIMENSION first = d.info.output_scanline;
    const JDIMENSION count = std::min<JDIMENSION>(JDIMENSION(rows.size()), d.info.output_height - first);
    for (JDIMENSION i = 0; i < count; ++i) rows[i] = bits + qsizetype(first + i) * stride;
    jpeg_read_scanlines(&d.info, rows.data(), count);
  }
  jpeg_finish_decompress(&d.info);
  return d.errors.manager.num_warnings == 0;
}

// Qt's reader refuses pictures above its allocation limit; so does this road, leaving the
// refusal and its message to Qt.
bool WithinAllocationLimit(JDIMENSION width, JDIMENSION height) {
  const int limitMegabytes = QImageReader::allocationLimit();
  return limitMegabytes <= 0 || double(width) * height * 4 <= double(limitMegabytes) * 1024 * 1024;
}

struct DeviceDestination {
  static constexpr std::size_t kBufferSize = 64 * 1024;
  jpeg_destination_mgr manager;
  QIODevice* device;
  std::array<JOCTET, kBufferSize> buffer;
};

DeviceDestination& DestinationOf(j_compress_ptr info) { return *reinterpret_cast<DeviceDestination*>(info->dest); }

extern "C" void StartDestination(j_compress_ptr info) {
  DeviceDestination& dest = DestinationOf(info);
  dest.manager.next_output_byte = dest.buffer.data();
  dest.manager.free_in_buffer = dest.buffer.size();
}

extern "C" boolean EmptyDestination(j_compress_ptr info) {
  DeviceDestination& dest = DestinationOf(info);
  if (dest.device->write(reinterpret_cast<const char*>(dest.buffer.data()), qint64(dest.buffer.size())) !=
      qint64(dest.buffer.size()))
    info->err->error_exit(reinterpret_cast<j_common_ptr>(info));
  StartDestination(info);
  return TRUE;
}

extern "C" void EndDestination(j_compress_ptr info) {
  DeviceDestination& dest = DestinationOf(info);
  const qint64 used = qint64(dest.buffer.size() - dest.manager.free_in_buffer);
  if (dest.device->write(reinterpret_cast<const char*>(dest.buffer.data()), used) != used)
    info->err->error_exit(reinterpret_cast<j_common_ptr>(info));
}

struct Compressor {
  JumpingErrors errors;
  jpeg_compress_struct info;
  DeviceDestination destination;

  explicit Compressor(QIODevice& device) {
    SetUpErrors(errors);
    info.err = &errors.manager;
    jpeg_create_compress(&info);
    destination.manager.init_destination = StartDestination;
    destination.manager.empty_output_buffer = EmptyDestination;
    destination.manager.term_destination = EndDestination;
    destination.device = &device;
    info.dest = &destination.manager;
  }
  ~Compressor() { jpeg_destroy_compress(&info); }
  Compressor(const Compressor&) = delete;
  Compressor& operator=(const Compressor&) = delete;
};

// The resolution as Qt's writer records it: in dots per inch or per centimetre, whichever
// holds the picture's own figure more closely.
void SetDensity(jpeg_compress_struct& info, int dotsPerMeterX, int dotsPerMeterY) {
  const auto miss = [](double value) { return std::abs(value - qRound(value)); };
  const double inchMiss = miss(dotsPerMeterX * 2.54 / 100.) + miss(dotsPerMeterY * 2.54 / 100.);
  const double centimetreMiss = (miss(dotsPerMeterX / 100.) + miss(dotsPerMeterY / 100.)) * 2.54;
  if (inchMiss < centimetreMiss) {
    info.density_unit = 1;
    info.X_density = UINT16(qRound(dotsPerMeterX * 2.54 / 100.));
    info.Y_density = UINT16(qRound(dotsPerMeterY * 2.54 / 100.));
  } else {
    info.density_unit = 2;
    info.X_density = UINT16((dotsPerMeterX + 50) / 100);
    info.Y_density = UINT16((dotsPerMeterY + 50) / 100);
  }
}

bool Encode(Compressor& c, const QImage& picture, int quality) {
  const uchar* const bits = picture.constBits();
  const qsizetype stride = picture.bytesPerLine();
  if (setjmp(c.errors.back)) return false;
  c.info.image_width = JDIMENSION(picture.width());
  c.info.image_height = JDIMENSION(picture.height());
  c.info.input_components = 4;
  c.info.in_color_space = kEncodedPixel;
  jpeg_set_defaults(&c.info);
  SetDensity(c.info, picture.dotsPerMeterX(), picture.dotsPerMeterY());
  jpeg_set_quality(&c.info, quality < 0 ? 75 : std::min(quality, 100), TRUE);
  jpeg_start_compress(&c.info, TRUE);
  std::array<JSAMPROW, 16> rows{};
  while (c.info.next_scanline < c.info.image_height) {
    const JDIMENSION first = c.info.next_scanline;
    const JDIMENSION count = std::min<JDIMENSION>(JDIMENSION(rows.size()), c.info.image_height - first);
    for (JDIMENSION i = 0; i < count; ++i) rows[i] = const_cast<uchar*>(bits + qsizetype(first + i) * stride);
    jpeg_write_scanlines(&c.info, rows.data(), count);
  }
  jpeg_finish_compress(&c.info);
  return true;
}

}  // namespace

bool ReadPlainJpeg(const QByteArray& file, QImage& picture) {
  if (!file.startsWith("\xFF\xD8\xFF")) return false;
  Decompressor d;
  if (!ReadHeader(d, file) || !IsPlainColour(d.info)) return false;
  d.info.out_color_space = kDecodedPixel;
  jpeg_calc_output_dimensions(&d.info);
  const JDIMENSION width = d.info.output_width;
  const JDIMENSION height = d.info.output_height;
  if (width < 1 || height < 1 || d.info.output_components != 4 || !WithinAllocationLimit(width, height)) return false;

  // Like Qt's reader: a picture of the same size and format keeps its memory and its
  // other properties.
  const QSize size{int(width), int(height)};
  QImage fresh;
  QImage& target = picture.size() == size && picture.format() == QImage::Format_RGB32 ? picture : fresh;
  if (&target == &fresh) fresh = QImage(size, QImage::Format_RGB32);
  if (target.isNull()) return false;
  if (!Decode(d, target.bits(), target.bytesPerLine())) return false;
  if (d.info.density_unit == 1) {
    target.setDotsPerMeterX(int(100. * d.info.X_density / 2.54));
    target.setDotsPerMeterY(int(100. * d.info.Y_density / 2.54));
  } else if (d.info.density_unit == 2) {
    target.setDotsPerMeterX(int(100. * d.info.X_density));
    target.setDotsPerMeterY(int(100. * d.info.Y_density));
  }
  if (&target == &fresh) picture = std::move(fresh);
  return true;
}

bool CanWritePlainJpeg(const QImage& picture) {
  return picture.format() == QImage::Format_RGB32 && picture.textKeys().isEmpty() && !picture.colorSpace().isValid() &&
         picture.width() > 0 && picture.height() > 0;
}

bool WritePlainJpeg(const QImage& picture, int quality, QIODevice& device) {
  // Off the stack: the output buffer is large for a worker thread's.
  const auto c = std::make_unique<Compressor>(device);
  return Encode(*c, picture, quality);
}

}  // namespace lc
