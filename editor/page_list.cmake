# The page list: finding a page's step, the drop arithmetic and the controller the
# main window drives the thumbnail list through. Included from book/CMakeLists.txt,
# so it builds before the main window exists.
add_library(lc_editor_pagelist STATIC
  ${CMAKE_CURRENT_LIST_DIR}/find_step.cpp
  ${CMAKE_CURRENT_LIST_DIR}/page_drop.cpp
  ${CMAKE_CURRENT_LIST_DIR}/page_list.cpp
)
target_include_directories(lc_editor_pagelist PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(lc_editor_pagelist PUBLIC
  lc_editor_book lc_platform_thumbs lc_platform_vector lc_platform_ui lc_common Qt6::Widgets)
