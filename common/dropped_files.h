#pragma once

#include <string>
#include <string_view>
#include <vector>

class QMimeData;

namespace common {

// Fills `result` with the dropped local files that exist (folders do not count) and, when
// `filter` is not empty, whose extension occurs within the filter, compared without case:
// with ".pdf" the extensions ".pdf", ".PD" and ".p" pass, a name without one never does.
// A file that is no PDF is then told as such by whoever reads it. In drop order.
void GetDroppedFiles(std::vector<std::string>& result, const QMimeData* drop, std::string_view filter);

}  // namespace common
