cmake_minimum_required(VERSION 3.25)
# Fails the build when a source includes a header of a part it must not depend on. Each part
# may include its own headers and those of the parts listed for it; the PDF reader, the
# platform layer and the shared helpers never reach up into the programs. Run from the
# build with -DSOURCE_DIR=<repository root>.
set(allowed_pdfreader "pdfreader")
set(allowed_platform "platform")
set(allowed_common "common;platform")
set(allowed_renderer "renderer;common;platform")
set(allowed_player "player;common;platform")
set(allowed_bench "")
# The editor's folders, lowest first. The main window and its project commands know each other.
set(editor_base "common;platform")
set(allowed_editor/settings "${editor_base}")
set(allowed_editor/book "editor/settings;${editor_base}")
set(allowed_editor/jobs "${editor_base}")
set(allowed_editor/widgets "${editor_base}")
set(allowed_editor/files "editor/widgets;editor/book;editor/settings;${editor_base}")
set(allowed_editor/rules "editor/book;editor/settings;${editor_base}")
set(allowed_editor/import "pdfreader;editor/book;editor/settings;editor/jobs;${editor_base}")
set(allowed_editor/publish "editor/book;editor/settings;editor/jobs;${editor_base}")
set(allowed_editor/dialogs
  "editor/widgets;editor/files;editor/rules;editor/jobs;editor/publish;editor/book;editor/settings;${editor_base}")
set(allowed_editor/commands
  "editor/mainwindow;editor/dialogs;editor/widgets;editor/files;editor/rules;editor/jobs;editor/import;editor/publish;editor/book;editor/settings;${editor_base}")
set(allowed_editor/mainwindow
  "editor/commands;editor/dialogs;editor/widgets;editor/files;editor/rules;editor/jobs;editor/import;editor/publish;editor/book;editor/settings;${editor_base}")
set(parts pdfreader platform common renderer player editor/settings editor/book editor/jobs editor/widgets
  editor/files editor/rules editor/import editor/publish editor/dialogs editor/commands editor/mainwindow)
# Top-level folders whose includes are looked at; anything else (tests, bench, the editor's
# own root files) may include what it needs.
set(known_roots pdfreader platform common renderer player editor)

set(wrong "")
foreach(part IN LISTS parts)
  file(GLOB_RECURSE files "${SOURCE_DIR}/${part}/*.h" "${SOURCE_DIR}/${part}/*.cpp")
  set(allowed "${part};${allowed_${part}}")
  foreach(file IN LISTS files)
    file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]+\"[a-z_]+/")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[^\"]*\"([^\"]+)\".*$" "\\1" target "${line}")
      string(REGEX MATCH "^[a-z_]+" root "${target}")
      if(NOT root IN_LIST known_roots)
        continue()
      endif()
      set(ok FALSE)
      foreach(prefix IN LISTS allowed)
        if(target STREQUAL prefix OR target MATCHES "^${prefix}/")
          set(ok TRUE)
          break()
        endif()
      endforeach()
      if(NOT ok)
        file(RELATIVE_PATH rel "${SOURCE_DIR}" "${file}")
        list(APPEND wrong "${rel} includes \"${target}\"")
      endif()
    endforeach()
  endforeach()
endforeach()
if(wrong)
  list(JOIN wrong "\n  " text)
  message(FATAL_ERROR "Includes against the direction of the layers "
    "(see docs/developer-notes.md, \"Folders and libraries\"):\n  ${text}")
endif()
