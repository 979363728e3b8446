cmake_minimum_required(VERSION 3.25)
# Fails the build when a source includes a header of a part it must not depend on. Each part
# may include its own headers and those of the parts listed for it; the PDF reader, the
# platform layer and the shared helpers never reach up into the programs. Run from the
# build with -DSOURCE_DIR=<repository root>.
#
# An include is judged by the file it names, however it is written: "..." or <...>, from the
# repository root (every library exports it) or relative to the including file's folder,
# which a quoted include looks in first, as the compiler does.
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
# Top-level folders whose headers a part includes only as allowed above (the tests' and the
# benchmarks' never). Files outside the parts (tests, bench, the editor's own root files) may
# include what they need.
set(known_roots pdfreader platform common renderer player editor tests bench)

get_filename_component(root "${SOURCE_DIR}" ABSOLUTE)

# The file an include names, relative to the repository root ("" when it lies outside):
# a quoted include is looked for beside the including file first, then from the root.
function(included_file out dir quoted target)
  set(candidates "${root}/${target}")
  if(quoted)
    list(PREPEND candidates "${dir}/${target}")
  endif()
  set(found "")
  foreach(candidate IN LISTS candidates)
    if(EXISTS "${candidate}")
      set(found "${candidate}")
      break()
    endif()
  endforeach()
  # A header that is not there yet is judged by where it would be found from the root.
  if(found STREQUAL "")
    list(GET candidates -1 found)
  endif()
  get_filename_component(found "${found}" ABSOLUTE)
  file(RELATIVE_PATH rel "${root}" "${found}")
  if(rel MATCHES "^\\.\\./" OR rel STREQUAL "..")
    set(rel "")
  endif()
  set(${out} "${rel}" PARENT_SCOPE)
endfunction()

set(include_line "^[ \t]*#[ \t]*include[ \t]*(\"([^\"]+)\"|<([^>]+)>)")
set(wrong "")
foreach(part IN LISTS parts)
  file(GLOB_RECURSE files "${root}/${part}/*.h" "${root}/${part}/*.cpp")
  set(allowed "${part};${allowed_${part}}")
  foreach(file IN LISTS files)
    get_filename_component(dir "${file}" DIRECTORY)
    file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
    foreach(line IN LISTS lines)
      if(NOT line MATCHES "${include_line}")
        continue()
      endif()
      set(written "${CMAKE_MATCH_1}")
      if(NOT "${CMAKE_MATCH_2}" STREQUAL "")
        included_file(target "${dir}" TRUE "${CMAKE_MATCH_2}")
      else()
        included_file(target "${dir}" FALSE "${CMAKE_MATCH_3}")
      endif()
      string(REGEX MATCH "^[^/]+" top "${target}")
      if(NOT target MATCHES "/" OR NOT top IN_LIST known_roots)
        continue()
      endif()
      set(ok FALSE)
      foreach(prefix IN LISTS allowed)
        if(target MATCHES "^${prefix}/")
          set(ok TRUE)
          break()
        endif()
      endforeach()
      if(NOT ok)
        file(RELATIVE_PATH rel "${root}" "${file}")
        list(APPEND wrong "${rel} includes ${written} (${target})")
      endif()
    endforeach()
  endforeach()
endforeach()
if(wrong)
  list(JOIN wrong "\n  " text)
  message(FATAL_ERROR "Includes against the direction of the layers "
    "(see docs/developer-notes.md, \"Folders and libraries\"):\n  ${text}")
endif()
