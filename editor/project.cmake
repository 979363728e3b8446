# The recent-projects list and the project commands sit in editor/ beside the main
# window that calls them. Until the main window's own library gathers them, they build
# as a small library of their own. Included from book/CMakeLists.txt.
add_library(lc_editor_project STATIC
  ${CMAKE_CURRENT_LIST_DIR}/history_files.cpp
)
target_include_directories(lc_editor_project PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(lc_editor_project PUBLIC
  lc_editor_book lc_common_qt lc_platform_core lc_platform_ui Qt6::Widgets)
