# Tests of the recent-projects list and the project commands, until the main window's
# test programs gather every tests/editor/*_test.cpp.
leafcast_add_test(NAME editor_project_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/../history_files_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/support/qt_test_application.cpp
  LIBS lc_editor_project Qt6::Test)
