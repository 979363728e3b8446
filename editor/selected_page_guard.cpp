#include "editor/selected_page_guard.h"

#include "editor/frmleafcast.h"
#include "platform/thumbs/thumb_list_view.h"

TSelectedPageGuard::~TSelectedPageGuard()
{
  // Showing a page reports its own errors; nothing may leave a destructor.
  try {
    const int index = F.ievMleft->selectedIndex();
    if (index >= 0 && index < F.ievMleft->imageCount())
      F.ievMleftImageSelect(index);
  } catch (...) {
  }
}
