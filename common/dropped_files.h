#pragma once

#include <string>
#include <string_view>
#include <vector>

class QMimeData;

namespace common {

// Fills `result` with the dropped local files that exist (folders do not count) and, when
// `filter` is not empty, whose extension is one of the filter's (".pdf", or several as in
// ".jpg;.png"), compared without case; in drop order.
void GetDroppedFiles(std::vector<std::string>& result, const QMimeData* drop, std::string_view filter);

}  // namespace common
