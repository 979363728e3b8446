/*
 * Holds a page picture, a template object, the objects in drawing order and a selection of
 * handles. Each entry pairs a handle from m_nextHandle with its object. Every lookup by handle
 * scans the list, so it takes time linear in the object count. The selection holds handles only;
 * removeObject takes a handle out of it before erasing the entry, and select admits only handles
 * that exist, so the selection never names a missing object.
 */
#include "platform/vector/vect_document.h"

#include <QImageReader>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace lc {

// The template keeps its font whatever its kind, and addObject clears that flag on each copy it
// makes.
VectDocument::VectDocument() { m_template.m_keepsFont = true; }

void VectDocument::setPicture(const QImage& picture) { m_picture = picture; }

bool VectDocument::loadPicture(const QString& path) {
  QImageReader reader(path);
  // Applies the file's orientation tag, so a rotated photo loads upright.
  reader.setAutoTransform(true);
  m_picture = reader.read();
  return !m_picture.isNull();
}

void VectDocument::blankPicture() { m_picture = QImage(); }

int VectDocument::addObject() {
  // Handles only grow until removeAllObjects, so a removed object's handle is not given out again
  // before then.
  Entry entry{m_nextHandle++, m_template};
  entry.object.m_keepsFont = false;
  m_objects.push_back(std::move(entry));
  return m_objects.back().handle;
}

int VectDocument::addObjectCopy(const VectObject& object) {
  Entry entry{m_nextHandle++, object};
  entry.object.m_keepsFont = false;
  // Without this, the copy would share the source's user data through the shared pointer.
  entry.object.setUserData(nullptr);
  m_objects.push_back(std::move(entry));
  return m_objects.back().handle;
}

int VectDocument::handleAt(int position) const {
  if (position < 0 || position >= objectCount())
    throw std::out_of_range("no vector object at position " + std::to_string(position));
  return m_objects[std::size_t(position)].handle;
}

int VectDocument::positionOf(int handle) const {
  const auto it =
      std::find_if(m_objects.begin(), m_objects.end(), [handle](const Entry& e) { return e.handle == handle; });
  return it == m_objects.end() ? -1 : int(it - m_objects.begin());
}

std::size_t VectDocument::checkedPosition(int handle) const {
  const int position = positionOf(handle);
  if (position < 0) throw std::out_of_range("no vector object with handle " + std::to_string(handle));
  return std::size_t(position);
}

VectObject& VectDocument::object(int handle) { return m_objects[checkedPosition(handle)].object; }

const VectObject& VectDocument::object(int handle) const { return m_objects[checkedPosition(handle)].object; }

void VectDocument::removeObject(int handle) {
  const int position = positionOf(handle);
  // Unknown handles are ignored here, whereas object() throws for them.
  if (position < 0) return;
  unselect(handle);
  m_objects.erase(m_objects.begin() + position);
}

void VectDocument::removeAllObjects() {
  m_objects.clear();
  m_selection.clear();
  // Resetting the counter is what makes a rebuild number its objects from 0 again.
  m_nextHandle = 0;
}

int VectDocument::selectedHandle(int index) const {
  if (index < 0 || index >= selectionCount()) return kNoHandle;
  return m_selection[std::size_t(index)];
}

bool VectDocument::isSelected(int handle) const {
  return std::find(m_selection.begin(), m_selection.end(), handle) != m_selection.end();
}

void VectDocument::select(int handle) {
  // Unknown handles and handles already selected are ignored, so the selection holds no
  // duplicates.
  if (contains(handle) && !isSelected(handle)) m_selection.push_back(handle);
}

void VectDocument::unselect(int handle) {
  m_selection.erase(std::remove(m_selection.begin(), m_selection.end(), handle), m_selection.end());
}

void VectDocument::selectAll() {
  for (const Entry& e : m_objects) select(e.handle);
}

void VectDocument::unselectAll() { m_selection.clear(); }

}  // namespace lc
