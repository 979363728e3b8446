# The main window, its dialogs and the program `leafcast`. Every .cpp of this folder but
# the program's main file belongs to the library, so a new dialog needs no change here.
file(GLOB lc_editor_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
list(REMOVE_ITEM lc_editor_sources ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
add_library(lc_editor STATIC ${lc_editor_sources})
target_include_directories(lc_editor PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(lc_editor PUBLIC
  lc_editor_settings lc_editor_book lc_editor_import lc_editor_publish lc_common lc_common_qt lc_platform_imaging
  lc_platform_thumbs lc_platform_vector lc_platform_flash lc_platform_ui lc_platform_instance
  lc_platform_audio
  Qt6::Widgets Qt6::Xml)

add_executable(leafcast ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
target_link_libraries(leafcast PRIVATE lc_editor)
set_target_properties(leafcast PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${LEAFCAST_APP_DIR})
install(TARGETS leafcast RUNTIME DESTINATION .)
