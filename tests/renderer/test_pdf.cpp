/*
 * Writes PDFs for the renderer tests. WriteTestPdf paints each page as one solid colour with
 * QPdfWriter. WriteSlowPdf builds a one-page file by hand: four numbered objects, a Flate content
 * stream repeating one box and stroke, and an xref table built from the byte offsets recorded
 * while appending.
 */
#include "test_pdf.h"

#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

bool WriteTestPdf(const QString& path, const QList<QColor>& colours, QSizeF points) {
  QPdfWriter writer(path);
  writer.setResolution(72);  // one unit is one point
  // ExactMatch keeps the given size instead of snapping it to a nearby standard page size.
  writer.setPageSize(QPageSize(points, QPageSize::Point, {}, QPageSize::ExactMatch));
  writer.setPageMargins({0, 0, 0, 0});
  QPainter painter;
  // begin fails when the writer cannot open the file.
  if (!painter.begin(&writer)) return false;
  for (qsizetype i = 0; i < colours.size(); ++i) {
    // The first page exists once painting begins, so only later pages need newPage.
    if (i > 0) writer.newPage();
    painter.fillRect(QRectF(QPointF(0, 0), points), colours[i]);
  }
  return painter.end();
}

bool WriteSlowPdf(const QString& path, int operations) {
  QByteArray content = "0.5 0 0 rg\n";
  for (int i = 0; i < operations; ++i) content += "10 10 180 80 re f 20 20 m 180 80 l S\n";
  // qCompress puts the length in 4 bytes before a zlib stream: the stream is what Flate wants.
  const QByteArray data = qCompress(content, 9).mid(4);
  const QList<QByteArray> objects = {
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Contents 4 0 R >>",
      "<< /Length " + QByteArray::number(data.size()) + " /Filter /FlateDecode >>\nstream\n" + data + "\nendstream",
  };
  QByteArray pdf = "%PDF-1.4\n";
  QList<qsizetype> offsets;
  for (qsizetype i = 0; i < objects.size(); ++i) {
    // The offset is taken before appending, so the xref entry points at the "N 0 obj" line.
    offsets << pdf.size();
    pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const qsizetype xref = pdf.size();
  // Entry 0 is the free-list head, hence one entry more than the objects.
  pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
  // Each entry is exactly 20 bytes: a 10-digit offset, a space, the generation 00000, a space,
  // "n", a space and a newline.
  for (const qsizetype offset : offsets) pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
  pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
         QByteArray::number(xref) + "\n%%EOF\n";
  QFile file(path);
  // True only when the whole buffer was written.
  return file.open(QIODevice::WriteOnly) && file.write(pdf) == pdf.size();
}
