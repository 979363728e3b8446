#pragma once

#include <QString>

class QXmlStreamWriter;

namespace lc {

class TStepItems;
class TStepList;

// Writes the whole book as a project XML file: the root element "leafcast" with one
// "Image" element per page and one "Vect" element per annotation object. Pictures and
// sounds are named by file name under the working-folder placeholder. The file is
// replaced only once the new one is complete; throws ProjectFileError when it cannot
// be written (the old file then stays as it was).
void SaveProject(const TStepList& steps, const QString& file);

// Adds the page's "Vect" elements to the "Image" element the writer is inside.
void SaveToXmlNode(const TStepItems& step, QXmlStreamWriter& image);

// A page description as the project file stores it: Base64 of its UTF-8 bytes.
QString EncodeText(const QString& text);

}  // namespace lc
