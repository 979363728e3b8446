# The format check passes a tree whose C++ files are formatted and fails one where a single
# file is not, naming it.
#   cmake -DSOURCE_DIR=... -DWORK_DIR=... -P format_check_test.cmake
set(tree ${WORK_DIR}/tree)
file(REMOVE_RECURSE ${tree})
file(MAKE_DIRECTORY ${tree}/editor)
file(COPY ${SOURCE_DIR}/.clang-format DESTINATION ${tree})
file(WRITE ${tree}/editor/tidy.cpp "int Tidy(int value) { return value + 1; }\n")
file(WRITE ${tree}/editor/tidy.h "#pragma once\n\nint Tidy(int value);\n")
execute_process(COMMAND git init -q . WORKING_DIRECTORY ${tree} RESULT_VARIABLE result)
execute_process(COMMAND git add -A WORKING_DIRECTORY ${tree} RESULT_VARIABLE result)

execute_process(COMMAND ${SOURCE_DIR}/scripts/check-format.sh ${tree}
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "a formatted tree fails the check:\n${out}${err}")
endif()

# Four-space indents and a brace on a line of its own.
file(WRITE ${tree}/editor/untidy.cpp "int Untidy(int value)\n{\n    return value + 1;\n}\n")
execute_process(COMMAND git add -A WORKING_DIRECTORY ${tree})
execute_process(COMMAND ${SOURCE_DIR}/scripts/check-format.sh ${tree}
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(result EQUAL 0)
  message(FATAL_ERROR "a misformatted file passes the check:\n${out}${err}")
endif()
if(NOT "${out}${err}" MATCHES "untidy\\.cpp" OR "${out}${err}" MATCHES "tidy\\.h")
  message(FATAL_ERROR "the check does not name the misformatted file alone:\n${out}${err}")
endif()
