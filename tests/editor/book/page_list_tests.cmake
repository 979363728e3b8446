leafcast_add_test(NAME editor_pagelist_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/find_step_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/page_drop_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/page_list_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/support/qt_test_application.cpp
  LIBS lc_editor Qt6::Test)
