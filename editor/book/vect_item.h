#pragma once

#include <QString>

#include <cstdint>
#include <memory>

namespace lc {

class VectDocument;
class VectObject;

// The stored form of one annotation object of a page. While the page is shown, the
// object lives in the editor view and carries its item as user data. Items live in
// shared pointers: the page's list and the view's objects both refer to them, and
// an item goes when the last of them lets go.
class TvectItem : public std::enable_shared_from_this<TvectItem> {
 public:
  std::uint8_t FKind = 0;
  std::uint8_t FEndShape = 0;
  QString FFontName = QStringLiteral("Arial");
  // Corners, font height and line width are kept as decimal text, as the
  // project file stores them; a line's second corner may lie left of or above
  // its first.
  QString FLeft;
  QString FTop;
  QString FRight;
  QString FBottom;
  QString FFontHeight;
  QString FText;
  std::uint8_t FTextAlign = 0;
  std::uint8_t FBrushStyle = 0;
  std::int32_t FBrushColor = 0;
  std::int32_t FLineColor = 0;
  QString FLineWidth;
  std::int32_t FTransparency = 255;

  // Copies the editor object with handle h into the item.
  void ReadFromVect(const VectDocument& editor, int h);
  // Creates a new object from the item on top of the editor view's objects and
  // links it to the item. A number field that holds no integer throws
  // ConversionError before anything is created.
  void AddToVect(VectDocument& editor);
};

// The item an editor object carries, or none.
std::shared_ptr<TvectItem> VectItemOf(const VectObject& object);

}  // namespace lc
