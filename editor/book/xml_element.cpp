/*
 * Parses an XML file with a streaming reader into XmlElement values, keeping only the requested
 * element levels. ReadXmlFile hands each start element to ReadElement, which recurses with one
 * level less and skips whole subtrees once a single level remains.
 */
#include "editor/book/xml_element.h"

#include "editor/book/project_file.h"

#include <QFile>
#include <QXmlStreamReader>

namespace lc {

namespace {

// Reads the element the reader stands on, up to and including its end tag.
XmlElement ReadElement(QXmlStreamReader& xml, int depth) {
  XmlElement element;
  element.Name = xml.name().toString();
  element.Attributes = xml.attributes();
  // The loop ends at this element's own end tag, because nested end tags are consumed by the
  // recursive call or by skipCurrentElement.
  while (xml.readNext() != QXmlStreamReader::EndElement && !xml.hasError()) {
    if (xml.isStartElement()) {
      element.HasChildNodes = true;
      // With depth 2 the children are kept, each read with depth 1, so their own child elements
      // are skipped but still mark them as having content.
      if (depth > 1)
        element.Children.push_back(ReadElement(xml, depth - 1));
      else
        xml.skipCurrentElement();
    } else if (xml.isCharacters()) {
      element.HasChildNodes = true;
      element.Text += xml.text();
    } else if (xml.isComment() || xml.isProcessingInstruction()) {
      element.HasChildNodes = true;
    }
  }
  return element;
}

}  // namespace

std::optional<XmlElement> ReadXmlFile(const QString& fileName, int depth) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) throw FileAccessError(QStringLiteral("read"), fileName, file.errorString());
  QXmlStreamReader xml(&file);
  std::optional<XmlElement> root;
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement()) root = ReadElement(xml, depth);
  }
  if (xml.hasError()) {
    // A file that ends before any element starts is an empty document, not a
    // broken one.
    if (!root && xml.error() == QXmlStreamReader::PrematureEndOfDocumentError) return std::nullopt;
    throw ProjectFileError(QStringLiteral("\"%1\" is not a valid XML file (line %2, column %3): %4")
                               .arg(fileName)
                               .arg(xml.lineNumber())
                               .arg(xml.columnNumber())
                               .arg(xml.errorString())
                               .toStdString());
  }
  return root;
}

}  // namespace lc
