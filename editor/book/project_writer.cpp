/*
 * Serializes the book into project XML. SaveProject writes each page, in order, as an "Image"
 * element: picture, sound, timings, effect and encoded description become attributes, and
 * SaveToXmlNode then adds that page's annotation objects inside the element before it closes. Text
 * attributes pass through XmlSafeText and numbers through QString::number. The whole document is
 * built in a byte array and given to WriteFileAtomically, so the file on disk changes only once
 * the full text exists.
 */
#include "editor/book/project_writer.h"

#include "editor/book/base64_text.h"
#include "editor/book/project_file.h"
#include "editor/book/step_list.h"
#include "editor/book/xml_text.h"
#include "platform/vector/vect_object.h"

#include <QFile>
#include <QXmlStreamWriter>

#include "platform/atomic_file.h"

namespace lc {

namespace {

// Numbers, including kinds and colours, are written as decimal text; the loader turns anything
// that is not a whole number into ConversionError.
void WriteNumber(QXmlStreamWriter& xml, const QString& name, qint64 value) {
  xml.writeAttribute(name, QString::number(value));
}

// Every text attribute goes through XmlSafeText first, so user text with characters XML cannot
// hold still gives a well-formed file.
void WriteText(QXmlStreamWriter& xml, const QString& name, const QString& value) {
  xml.writeAttribute(name, XmlSafeText(value));
}

}  // namespace

void SaveProject(const TStepList& steps, const QString& file) {
  // Made in memory and written in one go, so that a failed write tells the system's
  // reason (a full disk, say).
  QByteArray text;
  QXmlStreamWriter xml(&text);
  xml.writeStartDocument(QStringLiteral("1.0"));
  xml.writeStartElement(QStringLiteral("leafcast"));
  for (const auto& step : steps.FSteps) {
    xml.writeStartElement(QStringLiteral("Image"));
    WriteText(xml, QStringLiteral("Path"), ProjectMediaPath(kProjectPicFolder, step->FPath));
    // A page without sound gets an empty attribute rather than a bare folder path.
    WriteText(xml, QStringLiteral("PlayName"),
              step->FPlayName.isEmpty() ? QString() : ProjectMediaPath(kProjectMusicFolder, step->FPlayName));
    WriteNumber(xml, QStringLiteral("PlayTime"), step->FPlayTime);
    WriteNumber(xml, QStringLiteral("RetainTime"), step->FRetainTime);
    WriteNumber(xml, QStringLiteral("EffectIndex"), step->FEffectIndex);
    WriteNumber(xml, QStringLiteral("TransitionTime"), step->FTransitionTime);
    // Base64 of the UTF-8 keeps line breaks and any characters intact inside an attribute;
    // DecodeText reverses it.
    WriteText(xml, QStringLiteral("Description"), EncodeText(step->FDescription));
    // The Vect children must be written while this Image element is still open.
    SaveToXmlNode(*step, xml);
    xml.writeEndElement();
  }
  xml.writeEndElement();
  xml.writeEndDocument();
  // WriteFileAtomically reports success with an empty string and failure with a non-empty message.
  if (const std::string failure = platform::WriteFileAtomically(QFile::encodeName(file).toStdString(),
                                                                std::string_view(text.constData(), text.size()));
      !failure.empty())
    throw ProjectFileError(failure);
}

void SaveToXmlNode(const TStepItems& step, QXmlStreamWriter& image) {
  for (const auto& item : step.FVectList) {
    image.writeStartElement(QStringLiteral("Vect"));
    WriteNumber(image, QStringLiteral("type"), item->FKind);
    // Only Line objects carry an end shape, so no other kind gets an endshape attribute.
    if (item->FKind == VectKind::Line) WriteNumber(image, QStringLiteral("endshape"), item->FEndShape);
    WriteText(image, QStringLiteral("left"), item->FLeft);
    WriteText(image, QStringLiteral("top"), item->FTop);
    // The format's names "width" and "height" hold FRight and FBottom exactly as the fields hold
    // them.
    WriteText(image, QStringLiteral("width"), item->FRight);
    WriteText(image, QStringLiteral("height"), item->FBottom);
    WriteText(image, QStringLiteral("font-name"), item->FFontName);
    WriteText(image, QStringLiteral("font-height"), item->FFontHeight);
    WriteNumber(image, QStringLiteral("text-align"), item->FTextAlign);
    WriteNumber(image, QStringLiteral("brush-style"), item->FBrushStyle);
    WriteNumber(image, QStringLiteral("brush-color"), item->FBrushColor);
    WriteNumber(image, QStringLiteral("line-color"), item->FLineColor);
    WriteText(image, QStringLiteral("line-width"), item->FLineWidth);
    WriteNumber(image, QStringLiteral("Transparency"), item->FTransparency);
    // Only text boxes and labels store text, as the element's character content; other kinds leave
    // the element empty.
    if (item->FKind == VectKind::TextBox || item->FKind == VectKind::Label)
      image.writeCharacters(XmlSafeText(item->FText));
    image.writeEndElement();
  }
}

// For example, "Hi" is the bytes 0x48 0x69 and becomes "SGk=".
QString EncodeText(const QString& text) { return Base64EncodeToText(text.toUtf8()); }

}  // namespace lc
