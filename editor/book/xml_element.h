#pragma once

#include <QString>
#include <QXmlStreamAttributes>

#include <optional>
#include <vector>

namespace lc {

// An element of a parsed XML file: its attributes in file order, its child elements
// and the character data directly inside it.
struct XmlElement {
  QString Name;
  QXmlStreamAttributes Attributes;
  std::vector<XmlElement> Children;
  QString Text;
  // Whether the element has content of any kind, also beyond the depth that was kept.
  bool HasChildNodes = false;

  bool HasAttribute(const QString& name) const { return Attributes.hasAttribute(name); }
  // Empty when absent.
  QString Attribute(const QString& name) const { return Attributes.value(name).toString(); }
};

// Parses the whole file and keeps its document element with `depth` levels of elements
// (1: the document element alone); deeper elements are checked but not kept. Nothing
// when the file holds no element at all. Throws ProjectFileError, naming the file and
// the place, when the file cannot be read or is not well-formed XML. External entities
// are never loaded.
std::optional<XmlElement> ReadXmlFile(const QString& fileName, int depth);

}  // namespace lc
