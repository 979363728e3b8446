# scripts/ctest-retry.sh on small CTest projects: a test that fails only on its first run
# passes on its second try and is listed at the end of the run, a test that always fails
# fails the run and is not listed, and a run without second tries says so in one line.
# Run with -DSOURCE_DIR=... -DWORK_DIR=... -P.
set(heading "Tests that passed only on their second try")

# A project whose tests are the further arguments (each "name|kind", kind: passes, fails_once,
# fails, or twins: two tests of that name that pass, as a test discovery may register), run
# through the script. Sets `result` and `output`.
function(run_project project)
  set(source ${WORK_DIR}/${project}/source)
  set(build ${WORK_DIR}/${project}/build)
  file(REMOVE_RECURSE ${WORK_DIR}/${project})
  set(text "cmake_minimum_required(VERSION 3.24)\nproject(${project} NONE)\nenable_testing()\n")
  foreach(test IN LISTS ARGN)
    string(REPLACE "|" ";" test "${test}")
    list(GET test 0 name)
    list(GET test 1 kind)
    if(kind STREQUAL "twins")
      file(WRITE ${source}/twins.cmake "add_test(\"${name}\" true)\nadd_test(\"${name}\" true)\n")
      string(APPEND text "set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES \${CMAKE_SOURCE_DIR}/twins.cmake)\n")
      continue()
    elseif(kind STREQUAL "passes")
      set(command "true")
    elseif(kind STREQUAL "fails")
      set(command "false")
    else()
      # Fails until its marker exists; the marker is made by the first run.
      string(MD5 marker "${name}")
      set(command "sh -c \"test -e ${marker} || { touch ${marker}; echo first run fails; exit 1; }\"")
    endif()
    string(APPEND text "add_test(NAME \"${name}\" COMMAND ${command})\n")
  endforeach()
  file(WRITE ${source}/CMakeLists.txt "${text}")
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${source} -B ${build} OUTPUT_QUIET RESULT_VARIABLE configured)
  if(NOT configured EQUAL 0)
    message(FATAL_ERROR "${project}: the project does not configure")
  endif()
  execute_process(COMMAND ${SOURCE_DIR}/scripts/ctest-retry.sh ${build} --parallel 3 --output-on-failure
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  set(result "${result}" PARENT_SCOPE)
  set(output "${output}" PARENT_SCOPE)
endfunction()

# The lines after the heading, to the end of the output.
function(listed out)
  string(FIND "${output}" "${heading}" at)
  if(at EQUAL -1)
    set(${out} "(no list)" PARENT_SCOPE)
    return()
  endif()
  string(SUBSTRING "${output}" ${at} -1 tail)
  set(${out} "${tail}" PARENT_SCOPE)
endfunction()

# expected_result: "passes" (status 0) or "fails" (any other status).
function(expect project what expected_result expected_list)
  listed(list)
  if(result EQUAL 0)
    set(got passes)
  else()
    set(got fails)
  endif()
  if(NOT got STREQUAL expected_result OR NOT "${list}" STREQUAL "${expected_list}")
    message(SEND_ERROR "${project}: ${what}\nexpected: the run ${expected_result}, then\n${expected_list}\n"
                       "got status ${result} and output:\n${output}")
  endif()
endfunction()

run_project(clean "first|passes" "second|passes")
expect(clean "a run without second tries says so" passes "${heading}: none\n")

run_project(flaky "steady|passes" "once|fails_once" "with spaces (and brackets)|fails_once" "twin|twins")
expect(flaky "tests that passed on their second try pass the run and are listed, sorted" passes
       "${heading} (2):\n  once\n  with spaces (and brackets)\n")

run_project(failing "steady|passes" "broken|fails" "once|fails_once")
expect(failing "a test that fails twice fails the run and is not listed" fails "${heading} (1):\n  once\n")
