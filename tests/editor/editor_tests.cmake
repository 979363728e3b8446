# One test program per tests/editor/*_test.cpp, each against the editor library, so that
# the tests of dialogs added later need no change here.
find_package(Qt6 REQUIRED COMPONENTS Test)
file(GLOB lc_editor_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*_test.cpp)
foreach(test_source ${lc_editor_tests})
  get_filename_component(test_name ${test_source} NAME_WE)
  leafcast_add_test(NAME ${test_name}
    SOURCES ${test_source} ${CMAKE_CURRENT_LIST_DIR}/editor_test_main.cpp
            ${CMAKE_CURRENT_LIST_DIR}/main_window_fixture.cpp
    LIBS lc_editor Qt6::Test)
  # Some tests run the program itself.
  add_dependencies(${test_name} leafcast)
endforeach()
