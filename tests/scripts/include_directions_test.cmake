# scripts/check_include_directions.cmake on a small tree laid out like the repository: a clean
# tree passes, and an include against the layers fails the check however it is written.
# Run with -DSOURCE_DIR=... -DWORK_DIR=... -P; -DCHECK=<script> runs another version of the check.
if(NOT CHECK)
  set(CHECK ${SOURCE_DIR}/scripts/check_include_directions.cmake)
endif()
set(tree ${WORK_DIR}/tree)
file(REMOVE_RECURSE ${tree})

# Headers of several layers, and sources that include what they may in every form: from the
# root in quotes or angle brackets, beside themselves, relative to a folder they may use.
foreach(header common/paths.h common/protocol/exe_config.h platform/unique_fd.h editor/book/page.h
               editor/publish/zip_publish.h editor/mainwindow/frmleafcast.h player/preview_form.h
               tests/support/scoped_temp_dir.h)
  file(WRITE ${tree}/${header} "#pragma once\n")
endforeach()
file(WRITE ${tree}/player/preview_form.cpp [[
#include "player/preview_form.h"
#include "preview_form.h"
#include <common/paths.h>
#include "../common/protocol/exe_config.h"
#include "../platform/../common/paths.h"
#include <QWidget>
#include <sys/stat.h>
]])
file(WRITE ${tree}/editor/publish/zip_publish.cpp [[
#include "zip_publish.h"
#include "../book/page.h"
#include <editor/book/page.h>
#  include   "common/paths.h"
#include <zip.h>
]])
file(WRITE ${tree}/editor/mainwindow/frmleafcast.cpp [[
#include "frmleafcast.h"
#include "../publish/zip_publish.h"
]])
# The editor's own root files and the tests may include anything.
file(WRITE ${tree}/editor/main.cpp "#include \"editor/mainwindow/frmleafcast.h\"\n")
file(WRITE ${tree}/tests/player/preview_form_test.cpp "#include <editor/mainwindow/frmleafcast.h>\n")

# Runs the check on `dir`; returns its result and its error with the spaces folded (CMake
# wraps its messages).
function(run_check dir)
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${dir} -P ${CHECK}
                  RESULT_VARIABLE result ERROR_VARIABLE error)
  string(REGEX REPLACE "[ \n]+" " " error "${error}")
  set(result "${result}" PARENT_SCOPE)
  set(error "${error}" PARENT_SCOPE)
endfunction()

run_check(${tree})
if(NOT result EQUAL 0)
  message(SEND_ERROR "clean tree: the check failed: ${error}")
endif()
run_check(${SOURCE_DIR})
if(NOT result EQUAL 0)
  message(SEND_ERROR "the repository: the check failed: ${error}")
endif()

# Each case: the planted file, then the include written in it. Every one reaches a layer
# its file must not use.
set(cases
  "player/planted.cpp|#include \"editor/mainwindow/frmleafcast.h\""
  "player/planted.cpp|#include <editor/mainwindow/frmleafcast.h>"
  "player/planted.cpp|#include \"../editor/mainwindow/frmleafcast.h\""
  "player/planted.h|#  include \"./../editor/publish/../mainwindow/frmleafcast.h\" // the window"
  "player/nested/planted.cpp|#include \"../../editor/publish/zip_publish.h\""
  "editor/publish/planted.cpp|#include \"../mainwindow/frmleafcast.h\""
  "editor/book/planted.cpp|#include<editor/publish/zip_publish.h>"
  "common/protocol/planted.cpp|#include \"../../player/preview_form.h\""
  "platform/planted.cpp|#include \"../common/paths.h\""
  "editor/book/planted.cpp|#include <editor/publish/not_written_yet.h>"
  "platform/planted.cpp|#include \"../tests/support/scoped_temp_dir.h\""
)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 file)
  list(GET parts 1 line)
  file(WRITE ${tree}/${file} "#pragma once\n${line}\n")
  run_check(${tree})
  string(REGEX MATCH "include[ ]*([\"<][^\">]+[\">])" written "${line}")
  set(expect "${file} includes ${CMAKE_MATCH_1}")
  string(FIND "${error}" "${expect}" found)
  if(result EQUAL 0 OR found EQUAL -1)
    message(SEND_ERROR "${file}: \"${line}\" was not refused naming \"${expect}\" (result ${result}): ${error}")
  endif()
  file(REMOVE ${tree}/${file})
endforeach()
