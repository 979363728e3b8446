#pragma once

#include <QString>

namespace lc {

class TStepItems;
class TStepList;
class VectDocument;
struct XmlElement;

// Replaces the book by the pages of a project file. `workDir` is the working folder
// (with or without trailing "/"), into whose "files" folder the project's folders have
// been copied; the objects are converted through a scratch copy of `editor`'s template
// object, so the editor view itself is left alone.
//
// A missing file, or one that holds no element, changes nothing and answers false. Every page picture and
// sound is taken by its file name alone from the working folder; a picture that is
// not there but lies beside the project file is copied in, and a page whose picture is
// found in neither place is left out. A page that names the picture of an earlier page gets
// a copy of its own beside it ("1 (2).jpg"), since pages are told apart by their pictures and
// removing a page deletes its picture. Throws ProjectFileError for a file that is not
// well-formed XML (or such a copy that cannot be made) and ConversionError for a number that is not an integer; the
// book then stays as it was.
bool LoadProject(TStepList& steps, const QString& file, const VectDocument& editor, const QString& workDir);

// Fills the step's object list from the "Vect" children of an "Image" element, making
// each object in `editor` to convert it. Throws ConversionError for a number that is
// not an integer.
void LoadFromXmlNode(TStepItems& step, const XmlElement& image, VectDocument& editor);

// The text of a stored page description.
QString DecodeText(const QString& base64);

}  // namespace lc
