#pragma once

#include "platform/vector/vect_object.h"

#include <QByteArray>

#include <vector>

class QMimeData;

namespace lc {

// The clipboard format of vector objects: the number of objects, then each object
// with every property and, when it has one, its picture. Only this program reads
// it, and it reads it as outside input.
inline constexpr char kVectClipboardFormat[] = "application/x-leafcast-vector-objects";

QByteArray EncodeVectObjects(const std::vector<VectObject>& objects);

// The objects of a well-formed list; nothing at all for data that is malformed in
// any part, so a damaged clipboard never pastes half a list.
std::vector<VectObject> DecodeVectObjects(const QByteArray& data);

// What the system clipboard holds in that format (nothing when it holds none), and
// whether it holds any.
std::vector<VectObject> ReadVectClipboard();
bool VectClipboardHasObjects();
void WriteVectClipboard(const std::vector<VectObject>& objects);

}  // namespace lc
