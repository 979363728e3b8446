// Draws the neutral pictures the program folder ships: the default logo and presenter
// photo that a new book shows until the user picks their own, and the eight sample
// layouts of the option dialog. Run by make-default-pictures.sh; the JPEGs it writes are
// kept in data/.
//
// default_pictures DATA_FOLDER

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>

namespace {

const QColor kBackground(0x15, 0x18, 0x1d);
const QColor kPanel(0x1e, 0x22, 0x29);
const QColor kRaised(0x27, 0x2c, 0x35);
const QColor kLine(0x34, 0x3a, 0x45);
const QColor kAccent(0x4e, 0xa1, 0xff);
const QColor kMuted(0x9a, 0xa3, 0xb2);

bool Save(const QImage& image, const QString& path) {
  QDir().mkpath(QFileInfo(path).path());
  if (image.save(path, "JPG", 92)) return true;
  std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
  return false;
}

// A leaf over an open page: a plain mark with the words "Your Logo" beside it.
QImage Logo() {
  QImage image(299, 49, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient fill(0, 0, 0, 49);
  fill.setColorAt(0, QColor(0x5c, 0xb8, 0x5c));
  fill.setColorAt(1, QColor(0x2e, 0x7d, 0x32));
  QPainterPath leaf;
  leaf.moveTo(10, 40);
  leaf.cubicTo(8, 18, 24, 6, 42, 8);
  leaf.cubicTo(44, 28, 30, 42, 10, 40);
  p.setPen(Qt::NoPen);
  p.setBrush(fill);
  p.drawPath(leaf);
  p.setPen(QPen(Qt::white, 2));
  p.drawLine(QPointF(12, 38), QPointF(36, 14));
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(24);
  font.setBold(true);
  p.setFont(font);
  p.setPen(QColor(0x33, 0x3a, 0x44));
  p.drawText(QRect(56, 0, 240, 49), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Your Logo"));
  return image;
}

// A grey head and shoulders on a light background.
QImage Author() {
  QImage image(120, 150, QImage::Format_RGB32);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient back(0, 0, 0, 150);
  back.setColorAt(0, QColor(0xee, 0xf1, 0xf5));
  back.setColorAt(1, QColor(0xcf, 0xd6, 0xde));
  p.fillRect(image.rect(), back);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x8a, 0x94, 0xa3));
  p.drawEllipse(QPointF(60, 58), 26, 29);
  QPainterPath shoulders;
  shoulders.moveTo(10, 150);
  shoulders.cubicTo(12, 104, 34, 94, 60, 94);
  shoulders.cubicTo(86, 94, 108, 104, 110, 150);
  shoulders.closeSubpath();
  p.drawPath(shoulders);
  return image;
}

// The viewer's layout in small: header with the logo, the page, and the side panel with
// the presenter card and the slide list.
QImage Layout(bool logo, bool author, bool slides) {
  QImage image(296, 240, QImage::Format_RGB32);
  image.fill(kBackground);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);

  p.fillRect(QRect(0, 0, 296, 26), kPanel);
  p.fillRect(QRect(0, 26, 296, 1), kLine);
  int titleLeft = 10;
  if (logo) {
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(8, 6, 52, 14), 2, 2);
    p.setBrush(QColor(0x43, 0xa0, 0x47));
    p.drawEllipse(QRectF(11, 8, 10, 10));
    p.fillRect(QRectF(24, 11, 32, 4), QColor(0x55, 0x5d, 0x68));
    titleLeft = 70;
  }
  p.fillRect(QRectF(titleLeft, 10, 90, 6), QColor(0xe8, 0xeb, 0xf0));

  const bool side = author || slides;
  const int sideWidth = side ? 74 : 0;
  const QRect main(8, 34, 296 - sideWidth - 16, 198);
  p.setPen(Qt::NoPen);
  p.setBrush(kRaised);
  p.drawRoundedRect(main, 4, 4);
  const QRect page = main.adjusted(14, 10, -14, -34);
  p.fillRect(page, QColor(0xfa, 0xfa, 0xf7));
  for (int line = 0; line < 6; ++line)
    p.fillRect(QRect(page.left() + 12, page.top() + 16 + line * 18, page.width() - 24 - (line % 3) * 14, 5),
               QColor(0xc4, 0xc9, 0xd0));
  p.fillRect(QRect(main.left() + 14, main.bottom() - 22, main.width() - 28, 12), kPanel);

  if (!side) return image;
  const QRect panel(296 - sideWidth, 27, sideWidth, 213);
  p.fillRect(panel, kPanel);
  p.fillRect(QRect(panel.left(), panel.top(), 1, panel.height()), kLine);
  int top = panel.top() + 8;
  if (author) {
    p.setBrush(kMuted);
    p.drawEllipse(QRectF(panel.left() + 8, top, 22, 22));
    p.fillRect(QRectF(panel.left() + 36, top + 4, 30, 5), QColor(0xe8, 0xeb, 0xf0));
    p.fillRect(QRectF(panel.left() + 36, top + 13, 24, 4), kAccent);
    p.fillRect(QRectF(panel.left() + 8, top + 30, 58, 4), kMuted);
    p.fillRect(QRectF(panel.left() + 8, top + 38, 44, 4), kMuted);
    top += 50;
    p.fillRect(QRect(panel.left(), top, panel.width(), 1), kLine);
    top += 8;
  }
  if (slides) {
    for (int i = 0; top + 26 <= panel.bottom() - 4; ++i, top += 32) {
      p.fillRect(QRect(panel.left() + 8, top, 34, 26), i == 0 ? kAccent : QColor(0xfa, 0xfa, 0xf7));
      p.fillRect(QRect(panel.left() + 46, top + 10, 20, 4), kMuted);
    }
  }
  return image;
}

}  // namespace

int main(int argc, char* argv[]) {
  QGuiApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: default_pictures DATA_FOLDER\n");
    return 2;
  }
  const QString data = QString::fromLocal8Bit(argv[1]);
  bool ok = Save(Logo(), data + QStringLiteral("/Default/logo.jpg"));
  ok = Save(Author(), data + QStringLiteral("/Default/author.jpg")) && ok;
  // The numbering of the option dialog: logo, author info and slide list ticked or not.
  struct Sample {
    int number;
    bool logo, author, slides;
  };
  for (const Sample& s : {Sample{1, true, true, true}, Sample{2, false, false, false}, Sample{3, false, true, true},
                          Sample{4, true, false, true}, Sample{5, true, true, false}, Sample{6, false, false, true},
                          Sample{7, false, true, false}, Sample{8, true, false, false}})
    ok = Save(Layout(s.logo, s.author, s.slides), data + QStringLiteral("/Templates/template%1.jpg").arg(s.number)) &&
         ok;
  return ok ? 0 : 1;
}
