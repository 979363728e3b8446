/*
 * Builds the viewer's XML configuration and writes it with a JavaScript copy beside it.
 * BuildUserConfig writes Properties with pages, attachments, logo, basic info and presenter in a
 * fixed order, each value as element text. Page, logo and author pictures whose size is not yet
 * known are read from disk, so an unreadable one throws std::runtime_error before anything is
 * saved. WriteUserConfig clears the pass's thumbnail lines on every exit.
 */
#include "editor/book/user_config_writer.h"

#include "editor/book/user_config_rules.h"
#include "editor/book/user_config_script.h"
#include "editor/book/xml_text.h"
#include "platform/atomic_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamWriter>

#include <stdexcept>

using namespace user_config;

namespace {

// Elements hold only text; texts from the user lose what XML cannot carry.
class ConfigWriter {
 public:
  explicit ConfigWriter(QByteArray& out) : xml_(&out) { xml_.setAutoFormatting(true); }

  void Open(const char* name) { xml_.writeStartElement(QLatin1String(name)); }
  void Close() { xml_.writeEndElement(); }
  void Text(const char* name, const QString& value) { xml_.writeTextElement(QLatin1String(name), XmlSafeText(value)); }
  void Number(const char* name, int value) { Text(name, QString::number(value)); }
  void Flag(const char* name, bool value) { Text(name, value ? QStringLiteral("True") : QStringLiteral("False")); }
  // No start document is ever written, so the output has no XML declaration; End only closes what
  // is still open.
  void End() { xml_.writeEndDocument(); }

 private:
  QXmlStreamWriter xml_;
};

QString LogoFile(const QString& logoDir, const char* name) { return QDir(logoDir).filePath(QLatin1String(name)); }

void WritePage(ConfigWriter& w, const UserConfigPage& page, const ThumbEntry& thumb) {
  // A size already read by the rendering pass is used as it is; only an empty one makes
  // PictureSize open the file, which throws if the file cannot be read.
  const QSize size = page.pictureSize.isEmpty() ? PictureSize(page.picturePath) : page.pictureSize;
  w.Open("Ppt");
  w.Open("Normal");
  w.Number("SpecialEfficacy", page.effectIndex);
  w.Number("TransitionTime", page.transitionTime);
  // Pictures are named by file name under fixed relative folders, whatever folder the source lies
  // in.
  w.Text("Imgpath", QStringLiteral("./files/normalpic/") + FileName(page.picturePath));
  w.Text("Title", CaptionTitle(page.caption));
  w.Text("Notes", EscapeLessThan(page.description));
  w.Number("Width", size.width());
  w.Number("Height", size.height());
  w.Close();
  w.Open("Thumb");
  // The thumb comes from the looked-up line. That line may belong to an earlier page, or be empty,
  // giving no file name and sizes of 0, when no page so far had a line.
  w.Text("Imgpath", QStringLiteral("./files/modepic/") + FileName(thumb.path));
  w.Number("Width", thumb.width);
  w.Number("Height", thumb.height);
  w.Close();
  w.Open("Sound");
  w.Text("Path",
         page.playName.isEmpty() ? QString() : QStringLiteral("./files/backgroundmusic/") + FileName(page.playName));
  // Time is the sound length when one is set, otherwise the retain time: playTime 0 with
  // retainTime 3 gives 3.
  w.Number("Time", page.playTime != 0 ? page.playTime : page.retainTime);
  w.Close();
  w.Close();
}

}  // namespace

QByteArray BuildUserConfig(const UserConfigInput& input, const QStringList& thumbList) {
  QByteArray out;
  ConfigWriter w(out);
  const UserConfigSettings& s = input.settings;
  w.Open("Properties");

  w.Open("Ppts");
  // The index is built once per call, so each page costs one hash lookup instead of a scan of
  // every line.
  const ThumbIndex thumbs(thumbList);
  ThumbEntry thumb;  // kept from page to page: a page without a line repeats the one before
  for (const UserConfigPage& page : input.pages) {
    thumbs.LookUp(page.picturePath, thumb);
    WritePage(w, page, thumb);
  }
  w.Close();

  w.Open("Attachments");
  for (const UserConfigAttachment& a : input.attachments) {
    w.Open("Attachment");
    w.Text("Type", a.Type);
    w.Text("Title", a.Title);
    w.Text("Pathname", AttachmentPathname(a.Type, a.Path));
    w.Close();
  }
  w.Close();

  // logo.jpg and author.jpg must be readable pictures in logoDir; their sizes are read before
  // their elements open.
  const QSize logo = PictureSize(LogoFile(input.logoDir, "logo.jpg"));
  w.Open("Logo");
  w.Text("LogoPath", QStringLiteral("./files/logo/logo.jpg"));
  w.Text("Link", s.logoWebSite);
  w.Number("Width", logo.width());
  w.Number("Height", logo.height());
  w.Close();

  w.Open("BasicInfo");
  w.Text("Style", QStringLiteral("0"));
  w.Text("Theme", s.flashCaption);
  w.Text("BackgroundColor", QStringLiteral("0x666666"));
  w.Text("Autoplay", QStringLiteral("True"));
  w.Flag("ShowLogo", s.showLogo);
  w.Flag("ShowPresenter", s.showAuthorInfo);
  w.Flag("ShowSlideList", s.showSlideList);
  w.Text("Ispubilsh", QStringLiteral("False"));
  w.Close();

  const QSize photo = PictureSize(LogoFile(input.logoDir, "author.jpg"));
  w.Open("Presenter");
  w.Text("Name", s.presenterName);
  w.Text("Email", s.presenterEmail);
  w.Text("WebSite", s.presenterWebSite);
  w.Text("Info", EscapeLessThan(s.presenterInfo));
  w.Text("PhotoPath", QStringLiteral("./files/logo/author.jpg"));
  w.Number("Width", photo.width());
  w.Number("Height", photo.height());
  w.Close();

  w.Close();
  w.End();
  // The writer starts its indented output with a line break; the file starts with the element.
  if (out.startsWith('\n')) out.remove(0, 1);
  if (!out.endsWith('\n')) out.append('\n');
  return out;
}

namespace {

// The viewer's configuration is made again on every pass, in a working folder that goes when
// the editor closes: a scratch file, which nothing needs to wait for on the disk.
void SaveFile(const QString& path, const QByteArray& bytes) {
  const std::string failure = platform::WriteScratchFile(
      QFile::encodeName(path).toStdString(), std::string_view(bytes.constData(), std::size_t(bytes.size())));
  // WriteScratchFile reports failure as a message, which becomes the runtime_error's text.
  if (!failure.empty()) throw std::runtime_error(failure);
}

// The thumbnail lines belong to one rendering pass; they go whatever becomes of the file.
class ThumbListReset {
 public:
  explicit ThumbListReset(QStringList& list) : list_(list) {}
  // Clearing in the destructor runs both on return and during unwinding, so a failed build or save
  // still empties the list.
  ~ThumbListReset() { list_.clear(); }
  ThumbListReset(const ThumbListReset&) = delete;
  ThumbListReset& operator=(const ThumbListReset&) = delete;

 private:
  QStringList& list_;
};

}  // namespace

void WriteUserConfig(const QString& filePath, const UserConfigInput& input, QStringList& thumbList) {
  ThumbListReset reset(thumbList);
  // The lines are read here, before the guard clears them at scope exit. The XML is saved first,
  // then the script made from the same bytes goes to UserConfig.js in the same folder.
  const QByteArray xml = BuildUserConfig(input, thumbList);
  SaveFile(filePath, xml);
  SaveFile(QFileInfo(filePath).dir().filePath(QStringLiteral("UserConfig.js")), UserConfigScript(xml));
}
