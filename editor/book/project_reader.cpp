/*
 * Loads a project XML file into a TStepList. Each child of the root is a page: its picture is
 * found in the working picture folder or copied there from beside the project file, its narration
 * is reduced to a name under the music folder, and its description is Base64-decoded.
 * LoadFromXmlNode turns a page's children into vector items through a scratch VectDocument. Pages
 * without a picture are dropped. A bad integer aborts the whole load with file and page. The
 * caller's pages are replaced only after every page has a picture of its own.
 */
#include "editor/book/project_reader.h"

#include "common/text_helpers.h"
#include "editor/book/base64_text.h"
#include "editor/book/project_file.h"
#include "editor/book/step_list.h"
#include "editor/book/strict_int.h"
#include "editor/book/xml_element.h"
#include "platform/atomic_file.h"
#include "platform/vector/vect_document.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <set>

namespace lc {

namespace {

// Root, pages, objects.
constexpr int kProjectDepth = 3;

// The attribute name is added to StrictToInt's message; LoadProject adds file and page.
int IntAttribute(const XmlElement& element, const QString& name) {
  try {
    return StrictToInt(element.Attribute(name));
  } catch (const ConversionError& e) {
    throw ConversionError(std::string(e.what()) + " (attribute \"" + name.toStdString() + "\")");
  }
}

// Only an absent attribute takes the default; a present but malformed one still throws.
int IntAttribute(const XmlElement& element, const QString& name, int absent) {
  return element.HasAttribute(name) ? IntAttribute(element, name) : absent;
}

bool IsPlainFile(const QString& path) {
  const QFileInfo info(path);
  // A symbolic link counts as no file, so it is neither used in place nor copied.
  return info.isFile() && !info.isSymLink();
}

// The page picture `name` in the working folder: there already, or copied in from
// beside the project file. Empty when it is in neither place.
QString FindPicture(const QString& name, const QString& picDir, const QString& projectDir) {
  if (name.isEmpty()) return QString();
  const QString inWorkDir = picDir + QLatin1Char('/') + name;
  // A picture already in the working folder is used as it is.
  if (IsPlainFile(inWorkDir)) return inWorkDir;
  const QString beside = projectDir + QLatin1Char('/') + name;
  if (!IsPlainFile(beside)) return QString();
  // Failing to create the folder or to copy ends the whole load, not just this page.
  if (!QDir().mkpath(picDir) || !QFile::copy(beside, inWorkDir))
    throw ProjectFileError(
        QStringLiteral("Cannot copy the page picture \"%1\" into \"%2\"").arg(beside, picDir).toStdString());
  return inWorkDir;
}

// The placeholder of the working folder is resolved as the file was written, in any
// letter case; of the result only the file name counts, as the path is the project's
// word and may point anywhere.
QString MediaName(const QString& path, const QString& workDir) {
  QString resolved = path;
  // Example: with workDir "/w", "%PATH%/files/normalpic/p1.jpg" becomes
  // "/w/files/normalpic/p1.jpg", of which only "p1.jpg" is kept.
  resolved.replace(kPathPlaceholder, workDir, Qt::CaseInsensitive);
  return ProjectMediaName(resolved);
}

// A page's picture as pages are told apart by it: its path in any letter case, without
// the blanks around it.
std::string PictureKey(const QString& path) { return common::LowerTrim(path.toStdString()); }

// Pages are told apart by their pictures, and removing a page deletes its picture: a page
// that names the picture of an earlier page (a project edited by hand or by another tool)
// gets a copy of its own beside it, "<name> (2).jpg" and so on.
void GiveEachPageItsPicture(TStepList& book) {
  std::set<std::string> named;
  // Every page's key is collected up front, so a new copy name never clashes with a later page's
  // picture.
  for (const auto& step : book.FSteps) named.insert(PictureKey(step->FPath));
  std::set<std::string> seen;
  for (const auto& step : book.FSteps) {
    // The first page with a key keeps its picture; only later repeats get copies.
    if (seen.insert(PictureKey(step->FPath)).second) continue;
    const QFileInfo picture(step->FPath);
    const QString suffix = picture.suffix().isEmpty() ? QString() : QLatin1Char('.') + picture.suffix();
    QString copy;
    // Starts at " (2)" and skips names that exist on disk or that any page names: "p.jpg" with "p
    // (2).jpg" present becomes "p (3).jpg".
    for (int n = 2; copy.isEmpty() || QFileInfo::exists(copy) || named.count(PictureKey(copy)); ++n)
      copy = picture.dir().filePath(picture.completeBaseName() + QStringLiteral(" (%1)").arg(n) + suffix);
    if (const std::string failure = platform::CopyFileContents(QFile::encodeName(step->FPath).toStdString(),
                                                               QFile::encodeName(copy).toStdString());
        !failure.empty())
      throw ProjectFileError(failure);
    step->FPath = copy;
    // Adding the copy to both sets keeps later repeats from picking the same name.
    named.insert(PictureKey(copy));
    seen.insert(PictureKey(copy));
  }
}

}  // namespace

bool LoadProject(TStepList& steps, const QString& file, const VectDocument& editor, const QString& workDir) {
  // A missing file or unreadable XML returns false with `steps` untouched; conversion and copy
  // errors throw instead.
  if (!QFileInfo::exists(file)) return false;
  const std::optional<XmlElement> root = ReadXmlFile(file, kProjectDepth);
  if (!root) return false;

  QString work = workDir;
  while (work.endsWith(QLatin1Char('/'))) work.chop(1);
  const QString picDir = work + QStringLiteral("/files/") + kProjectPicFolder;
  const QString musicDir = work + QStringLiteral("/files/") + kProjectMusicFolder;
  const QString projectDir = QFileInfo(file).absolutePath();

  VectDocument scratch;
  // Objects are added to this scratch document, which shares the editor's template object; the
  // editor's own document is not changed.
  scratch.templateObject() = editor.templateObject();
  TStepList book;
  int pageNo = 0;
  for (const XmlElement& image : root->Children) {
    // Counted before any skip, so the page number in an error is the element's position under the
    // root.
    ++pageNo;
    try {
      auto step = std::make_shared<TStepItems>();
      const QString pictureName = MediaName(image.Attribute(QStringLiteral("Path")), work);
      const QString soundName = MediaName(image.Attribute(QStringLiteral("PlayName")), work);
      // All attributes are read and checked before the picture is looked for, so a bad number
      // fails the load even on a page that would be dropped.
      const int playTime = IntAttribute(image, QStringLiteral("PlayTime"), 0);
      const int retainTime = IntAttribute(image, QStringLiteral("RetainTime"), 2);
      const int effectIndex = IntAttribute(image, QStringLiteral("EffectIndex"), 0);
      const int transitionTime = IntAttribute(image, QStringLiteral("TransitionTime"), 2);
      const QString description = DecodeText(image.Attribute(QStringLiteral("Description")));
      const QString path = FindPicture(pictureName, picDir, projectDir);
      // A page with a picture in neither place is dropped without error.
      if (path.isEmpty()) continue;
      LoadFromXmlNode(*step, image, scratch);
      step->FPath = path;
      // The narration is neither looked for nor copied; only its name under the music folder is
      // kept.
      step->FPlayName = soundName.isEmpty() ? QString() : musicDir + QLatin1Char('/') + soundName;
      step->FPlayTime = playTime;
      step->FRetainTime = retainTime;
      step->FEffectIndex = effectIndex;
      step->FTransitionTime = transitionTime;
      step->FDescription = description;
      book.AddStep(std::move(step));
    } catch (const ConversionError& e) {
      // Example prefix: "\"/p/b.xml\", page 3: " followed by the attribute error.
      throw ConversionError(QStringLiteral("\"%1\", page %2: ").arg(file).arg(pageNo).toStdString() + e.what());
    }
  }
  // Runs once all pages are in, as choosing copy names needs every page's picture.
  GiveEachPageItsPicture(book);
  // Only now are the caller's pages replaced, so any earlier throw leaves them as they were.
  steps.FSteps = std::move(book.FSteps);
  return true;
}

void LoadFromXmlNode(TStepItems& step, const XmlElement& image, VectDocument& editor) {
  for (const XmlElement& vect : image.Children) {
    auto item = std::make_shared<TvectItem>();
    // Every child element becomes an object, whatever its tag.
    const int h = editor.addObject();
    VectObject& o = editor.object(h);
    // The item takes the kind back from the object, not from the raw attribute; the same holds for
    // the later values.
    o.setKind(IntAttribute(vect, QStringLiteral("type")));
    item->FKind = std::uint8_t(o.kind());
    if (item->FKind == VectKind::Line) {
      bool ok = false;
      // Unlike the other numbers, the end shape is read leniently: blanks are trimmed, and an
      // unreadable value gives 0 instead of an error.
      const int endShape = vect.Attribute(QStringLiteral("endshape")).trimmed().toInt(&ok);
      o.setEndShape(ok ? endShape : 0);
      item->FEndShape = std::uint8_t(o.endShape());
    }
    if (item->FKind == VectKind::TextBox) {
      // A text box takes text only when the element has child nodes, otherwise the object's text
      // stays as it was made; a label always takes Text.
      if (vect.HasChildNodes) {
        o.setText(vect.Text);
        item->FText = o.text();
      }
      const QString fontName = vect.Attribute(QStringLiteral("font-name"));
      if (!fontName.isEmpty()) {
        o.setFontName(fontName);
        item->FFontName = o.fontName();
      }
    }
    if (item->FKind == VectKind::Label) {
      o.setText(vect.Text);
      item->FText = o.text();
    }
    const int left = IntAttribute(vect, QStringLiteral("left"));
    const int top = IntAttribute(vect, QStringLiteral("top"));
    // The numbers of "width" and "height" go to FRight and FBottom.
    const int right = IntAttribute(vect, QStringLiteral("width"));
    const int bottom = IntAttribute(vect, QStringLiteral("height"));
    o.setFontHeight(IntAttribute(vect, QStringLiteral("font-height")));
    o.setTextAlign(IntAttribute(vect, QStringLiteral("text-align")));
    o.setBrushStyle(IntAttribute(vect, QStringLiteral("brush-style")));
    o.setBrushColor(IntAttribute(vect, QStringLiteral("brush-color")));
    o.setLineColor(IntAttribute(vect, QStringLiteral("line-color")));
    o.setLineWidth(IntAttribute(vect, QStringLiteral("line-width")));
    o.setTransparency(IntAttribute(vect, QStringLiteral("Transparency")));

    // Coordinates are stored as read; the other values are read back from the object.
    item->FLeft = QString::number(left);
    item->FTop = QString::number(top);
    item->FRight = QString::number(right);
    item->FBottom = QString::number(bottom);
    item->FFontHeight = QString::number(o.fontHeight());
    item->FTextAlign = std::uint8_t(o.textAlign());
    item->FBrushStyle = std::uint8_t(o.brushStyle());
    item->FBrushColor = o.brushColor();
    item->FLineColor = o.lineColor();
    item->FLineWidth = QString::number(o.lineWidth());
    item->FTransparency = o.transparency();
    step.AddVect(std::move(item));
  }
}

// The bytes are Base64-decoded first, then read as UTF-8 or as the code page by
// ProjectTextFromBytes; an empty attribute gives empty text.
QString DecodeText(const QString& base64) { return ProjectTextFromBytes(Base64DecodeText(base64)); }

}  // namespace lc
