/*
 * Builds a published book folder in a temporary directory for viewer tests. The BookFixture
 * constructor copies the page template and viewer script from the program folder, draws each
 * page's picture and thumbnail, writes any narration WAV, the logo, photo and attachment, then
 * passes the collected page entries and thumbnail list to WriteUserConfig. ThreePageBook and
 * NumberedBook build the BookOptions the constructor reads. Every failed read, write or save
 * throws std::runtime_error through Check, so a broken folder stops the test at construction.
 */
#include "book_fixture.h"

#include "editor/book/user_config_writer.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <functional>
#include <stdexcept>

namespace {

// The grid PagePicture draws on, whatever size the saved picture has.
const QSize kPageSize(960, 720);

// Turns a failed step into an exception, so the fixture never goes on half built.
void Check(bool ok, const QString& what) {
  if (!ok) throw std::runtime_error(what.toStdString());
}

// The page drawn on a 960 x 720 grid, stretched to `size`.
QImage PagePicture(const FixturePage& page, int number, QSize size) {
  QImage image(size, QImage::Format_RGB32);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  // Keeps all drawing coordinates on the 960 x 720 grid: a 640 x 480 page scales both axes by 2/3,
  // an upright 480 x 640 page scales by 0.5 across and about 0.89 down.
  p.scale(double(size.width()) / kPageSize.width(), double(size.height()) / kPageSize.height());
  QLinearGradient background(0, 0, kPageSize.width(), kPageSize.height());
  background.setColorAt(0, page.colour.lighter(115));
  background.setColorAt(1, page.colour.darker(135));
  p.fillRect(QRect(QPoint(0, 0), kPageSize), background);
  p.fillRect(QRect(0, 0, kPageSize.width(), 120), QColor(255, 255, 255, 40));
  p.setPen(Qt::white);
  QFont title("DejaVu Sans", 40, QFont::Bold);
  p.setFont(title);
  p.drawText(QRect(60, 0, 840, 120), Qt::AlignVCenter | Qt::AlignLeft,
             page.title.isEmpty() ? QStringLiteral("Page %1").arg(number) : page.title);
  QFont body("DejaVu Sans", 22);
  p.setFont(body);
  const char* bullets[] = {"Where we stand", "What changed since last time", "Next steps"};
  for (int i = 0; i < 3; ++i) {
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(78, 200 + i * 60), 7, 7);
    p.drawText(QPointF(100, 209 + i * 60), QString::fromLatin1(bullets[i]));
  }
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 255, 255, 210));
  for (int i = 0; i < 6; ++i) {
    // Bar heights depend on the page number, so pictures of different pages differ: for i = 0 on
    // page 1, h = 60 + 23 = 83, drawn from y = 557 down to the 640 baseline; h always stays
    // between 60 and 199.
    const int h = 60 + ((i * 37 + number * 23) % 140);
    p.drawRoundedRect(QRectF(560 + i * 56, 640 - h, 38, h), 4, 4);
  }
  p.setPen(QColor(255, 255, 255, 150));
  p.setFont(QFont("DejaVu Sans", 16));
  p.drawText(QRect(60, 650, 400, 40), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Page %1").arg(number));
  return image;
}

// A picture of `size` on `background`, drawn by `paint`.
QImage Drawing(QSize size, QColor background, const std::function<void(QPainter&)>& paint) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(background);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  paint(p);
  return image;
}

QImage Logo() {
  return Drawing(QSize(230, 60), QColor(0x1e, 0x22, 0x29), [](QPainter& p) {
    p.setBrush(QColor(0x4e, 0xa1, 0xff));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(8, 10, 40, 40), 8, 8);
    p.setPen(Qt::white);
    p.setFont(QFont("DejaVu Sans", 20, QFont::Bold));
    p.drawText(QRect(58, 0, 170, 60), Qt::AlignVCenter, QStringLiteral("Northwind"));
  });
}

QImage Photo() {
  return Drawing(QSize(160, 160), QColor(0x8a, 0xb6, 0xd6), [](QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xf2, 0xd0, 0xb0));
    p.drawEllipse(QPointF(80, 64), 34, 38);
    p.setBrush(QColor(0x33, 0x4e, 0x68));
    p.drawEllipse(QRectF(26, 110, 108, 100));
  });
}

void Save(const QImage& image, const QString& path) { Check(image.save(path), "cannot save " + path); }

QByteArray ReadFile(const QString& path) {
  QFile file(path);
  Check(file.open(QIODevice::ReadOnly), "cannot read " + path);
  return file.readAll();
}

void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  Check(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size(), "cannot write " + path);
}

// A quiet tone as 8 kHz 16-bit mono WAV.
QByteArray Wav(int milliseconds) {
  // 8 samples per millisecond at 8 kHz, 2 bytes each: 500 ms gives 4000 samples and 8000 bytes.
  const quint32 samples = quint32(milliseconds) * 8;
  QByteArray data(int(samples * 2), '\0');
  for (quint32 i = 0; i < samples; ++i) {
    // The sign flips every 8 samples, a square wave of 500 Hz at an amplitude of 800.
    const qint16 v = qint16((i / 8) % 2 ? 800 : -800);
    // Each sample is stored low byte first, as WAV needs.
    data[int(2 * i)] = char(v & 0xff);
    data[int(2 * i + 1)] = char((v >> 8) & 0xff);
  }
  auto le32 = [](quint32 v) {
    return QByteArray(1, char(v & 0xff)) + char((v >> 8) & 0xff) + char((v >> 16) & 0xff) + char(v >> 24);
  };
  auto le16 = [](quint16 v) { return QByteArray(1, char(v & 0xff)) + char(v >> 8); };
  // RIFF size is the 36 header bytes after that field plus the data; byte rate 16000 is 8000
  // samples times 2 bytes, block align 2 is one mono 16-bit sample.
  return "RIFF" + le32(36 + quint32(data.size())) + "WAVEfmt " + le32(16) + le16(1) + le16(1) + le32(8000) +
         le32(16000) + le16(2) + le16(16) + "data" + le32(quint32(data.size())) + data;
}

}  // namespace

BookOptions ThreePageBook() {
  BookOptions book;
  book.pages = {
      {"Quarterly review", QColor(0x2f, 0x6f, 0xb8), 1, 1, 2, "Welcome everyone.\nThis is the opening page."},
      {"Sales by region", QColor(0x2f, 0x9e, 0x7a), 14, 1, 2, "North grew by 12 % < South."},
      {"Outlook", QColor(0xc2, 0x5b, 0x3a), 18, 1, 2, ""},
  };
  book.attachments = {
      {"Company web site", "link", "www.example.com/about"},
      {"Full report", "file", "/home/someone/Documents/report final.txt"},
  };
  UserConfigSettings& s = book.settings;
  s.logoWebSite = "https://www.example.com";
  s.flashCaption = "Quarterly review";
  s.presenterName = "Ann Example";
  s.presenterEmail = "ann@example.com";
  s.presenterWebSite = "www.example.com/ann";
  s.presenterInfo = "Head of sales. Ten years with the company.";
  return book;
}

BookOptions NumberedBook(int count, bool upright) {
  // Keeps ThreePageBook's attachments and settings and replaces only the pages.
  BookOptions book = ThreePageBook();
  book.pages.clear();
  for (int i = 0; i < count; ++i) {
    // Hues step by 47 degrees, so neighbouring pages get clearly different colours.
    book.pages.push_back({QString(), QColor::fromHsv((i * 47) % 360, 150, 190), 1, 1, 2, ""});
  }
  book.pageSize = upright ? QSize(480, 640) : QSize(640, 480);
  return book;
}

BookFixture::BookFixture(const BookOptions& options) {
  Check(dir_.isValid(), "no temporary folder");
  QDir root(dir_.path());
  // mkpath creates files/ itself along with each subfolder.
  for (const char* sub : {"files/normalpic", "files/modepic", "files/logo", "files/userconfig", "files/attachment",
                          "files/backgroundmusic"}) {
    root.mkpath(QLatin1String(sub));
  }
  const QString app = QStringLiteral(LEAFCAST_APP_DIR);
  Check(QFile::copy(app + "/Default/Presenter.js", root.filePath("Presenter.js")), "no Presenter.js");
  QByteArray html = ReadFile(app + "/Default/Presenter.html");
  // Fills the template's title placeholder before the page is written as book.html.
  html.replace("${index.title}", options.htmlTitle.toUtf8());
  WriteFile(htmlPath(), html);

  UserConfigInput input;
  input.logoDir = root.filePath("files/logo");
  input.settings = options.settings;
  input.attachments = options.attachments;
  QStringList thumbs;
  for (size_t i = 0; i < options.pages.size(); ++i) {
    const FixturePage& page = options.pages[i];
    // Picture files are numbered from 1, matching the page numbers the viewer shows.
    const QString name = QStringLiteral("%1.jpg").arg(i + 1);
    const QImage picture = PagePicture(page, int(i) + 1, options.pageSize);
    const QString path = root.filePath("files/normalpic/" + name);
    Save(picture, path);
    // The thumbnail fits inside 180 x 135 with the aspect ratio kept: 640 x 480 becomes 180 x 135,
    // an upright 480 x 640 about 101 x 135.
    const QImage thumb = picture.scaled(180, 135, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    Save(thumb, root.filePath("files/modepic/" + name));
    // Each entry is "path|width|height", the form WriteUserConfig receives for the thumbnails.
    thumbs << QStringLiteral("%1|%2|%3").arg(path).arg(thumb.width()).arg(thumb.height());
    UserConfigPage entry;
    entry.picturePath = path;
    // Without a title the caption stays the picture's file name, as the editor makes it.
    entry.caption = page.title.isEmpty() ? name : page.title + ".jpg";
    entry.effectIndex = page.effect;
    entry.transitionTime = page.transitionTime;
    entry.retainTime = page.retainTime;
    entry.description = page.notes;
    entry.playTime = page.playTime;
    // A negative length still names the WAV in the configuration but writes no file, leaving it
    // missing.
    if (page.soundMilliseconds != 0) {
      entry.playName = root.filePath(QStringLiteral("files/backgroundmusic/%1.wav").arg(i + 1));
      if (page.soundMilliseconds > 0) WriteFile(entry.playName, Wav(page.soundMilliseconds));
    }
    input.pages.push_back(entry);
  }
  Save(Logo(), root.filePath("files/logo/logo.jpg"));
  Save(Photo(), root.filePath("files/logo/author.jpg"));
  WriteFile(root.filePath("files/attachment/report final.txt"), "The full report.\n");
  // Written last, once input holds every page and all named files exist.
  WriteUserConfig(root.filePath("files/userconfig/UserConfig.xml"), input, thumbs);
}

QString BookFixture::htmlPath() const { return QDir(dir_.path()).filePath("book.html"); }

void BookFixture::ReplaceConfig(const QByteArray& xml) {
  QDir root(dir_.path());
  WriteFile(root.filePath("files/userconfig/UserConfig.xml"), xml);
  // The result of remove is ignored, so a folder without UserConfig.js is no error.
  QFile::remove(root.filePath("files/userconfig/UserConfig.js"));
}

bool BookFixture::CopyEffectPreview(const QString& target) {
  const QDir source(QStringLiteral(LEAFCAST_APP_DIR "/effectpreview"));
  QDirIterator it(source.path(), QDir::Files, QDirIterator::Subdirectories);
  bool ok = true;
  while (it.hasNext()) {
    const QString file = it.next();
    // Keeps each file's path relative to the preview folder under target.
    const QString copy = QDir(target).filePath(source.relativeFilePath(file));
    QDir().mkpath(QFileInfo(copy).path());
    // The copy comes before ok, so every file is still tried after a failure, and one failed copy
    // makes the result false.
    ok = QFile::copy(file, copy) && ok;
  }
  return ok;
}
