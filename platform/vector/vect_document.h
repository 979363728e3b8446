#pragma once

#include "platform/vector/vect_object.h"

#include <QImage>
#include <QString>

#include <vector>

namespace lc {

// A page picture with the vector objects drawn over it, without any widget, so
// that the editor view and the flattening of pages for publishing share it.
// Objects are addressed by integer handles from a counter that starts again at 0
// whenever all objects are removed; a rebuild from the page model therefore gives
// the handles 0, 1, 2 ... in list order. The order of the objects is their drawing
// order (position 0 is drawn first).
class VectDocument {
 public:
  static constexpr int kNoHandle = -1;

  VectDocument();

  const QImage& picture() const { return m_picture; }
  bool hasPicture() const { return !m_picture.isNull(); }
  void setPicture(const QImage& picture);
  // Leaves the picture blank when the file cannot be read.
  bool loadPicture(const QString& path);
  void blankPicture();

  // The object new objects are copied from; drawing tools set its properties.
  VectObject& templateObject() { return m_template; }
  const VectObject& templateObject() const { return m_template; }

  int addObject();  // a copy of the template, on top; returns its handle
  // A copy of `object` on top, without the owner's link; returns its handle.
  int addObjectCopy(const VectObject& object);
  int objectCount() const { return int(m_objects.size()); }
  // Throws std::out_of_range for a position outside 0 .. objectCount() - 1.
  int handleAt(int position) const;
  int positionOf(int handle) const;  // -1 when there is no such object
  bool contains(int handle) const { return positionOf(handle) >= 0; }
  // Throws std::out_of_range for an unknown handle.
  VectObject& object(int handle);
  const VectObject& object(int handle) const;
  void removeObject(int handle);
  void removeAllObjects();

  // The selection keeps the order in which objects were selected.
  int selectionCount() const { return int(m_selection.size()); }
  int selectedHandle(int index) const;  // kNoHandle outside the selection
  bool isSelected(int handle) const;
  void select(int handle);
  void unselect(int handle);
  void selectAll();
  void unselectAll();

 private:
  struct Entry {
    int handle;
    VectObject object;
  };

  std::size_t checkedPosition(int handle) const;

  QImage m_picture;
  VectObject m_template;
  std::vector<Entry> m_objects;
  std::vector<int> m_selection;
  int m_nextHandle = 0;
};

}  // namespace lc
