# viewer/patch_vendor.cmake against the pinned page-flip script and against scripts that
# stand for a new version of the library: a change that no longer finds its text must
# stop the build, naming the change. Run with -DSOURCE_DIR=... -DWORK_DIR=... -P.
set(patcher ${SOURCE_DIR}/viewer/patch_vendor.cmake)
set(edits ${SOURCE_DIR}/viewer/patches/page-flip.browser.js.edits)
set(dist ${SOURCE_DIR}/viewer/node_modules/page-flip/dist/js/page-flip.browser.js)
file(MAKE_DIRECTORY ${WORK_DIR})
file(READ ${dist} pinned)

set(failures 0)
# Runs the patcher on `script_text` with `edits_file`; `expect` is "ok" or a text its
# error must hold.
function(check name script_text edits_file expect)
  file(WRITE ${WORK_DIR}/${name}.js "${script_text}")
  file(REMOVE ${WORK_DIR}/${name}.out.js)
  execute_process(COMMAND ${CMAKE_COMMAND} -DINPUT=${WORK_DIR}/${name}.js -DEDITS=${edits_file}
                          -DOUTPUT=${WORK_DIR}/${name}.out.js -DNAME=page-flip -P ${patcher}
                  RESULT_VARIABLE result ERROR_VARIABLE error)
  # CMake wraps its messages: compare with the spaces folded.
  string(REGEX REPLACE "[ \n]+" " " error "${error}")
  if(expect STREQUAL "ok")
    if(NOT result EQUAL 0 OR NOT EXISTS ${WORK_DIR}/${name}.out.js)
      message(SEND_ERROR "${name}: the patch did not apply: ${error}")
    endif()
  else()
    string(FIND "${error}" "${expect}" found)
    if(result EQUAL 0 OR found EQUAL -1)
      message(SEND_ERROR "${name}: expected a failure naming \"${expect}\", got ${result}: ${error}")
    endif()
    if(EXISTS ${WORK_DIR}/${name}.out.js)
      message(SEND_ERROR "${name}: a refused patch still wrote its output")
    endif()
  endif()
endfunction()

# Every change of the edits file is in the copy made from the pinned script.
check(pinned "${pinned}" ${edits} ok)
file(READ ${WORK_DIR}/pinned.out.js patched)
file(STRINGS ${edits} added REGEX "^\\+")
list(LENGTH added added_count)
string(FIND "${patched}" "cancelTouch(){" has_cancel)
string(FIND "${patched}" "setTimeout(()=>{null!==this.touchPoint" has_timer)
if(added_count LESS 5 OR has_cancel EQUAL -1 OR NOT has_timer EQUAL -1)
  message(SEND_ERROR "pinned: the copy lacks changes of the edits file")
endif()

# A new version whose touch handler reads differently: the change is named.
string(REPLACE "setTimeout(()=>{null!==this.touchPoint&&this.app.startUserTouch(i)},this.swipeTimeout)"
       "this.touchTimer=setTimeout(()=>{null!==this.touchPoint&&this.app.startUserTouch(i)},this.swipeTimeout)"
       renamed "${pinned}")
check(renamed "${renamed}" ${edits} "does not take the change \"A finger's press waited 250 ms")
# A text that now occurs twice would be changed at a guess.
check(twice "${pinned}clear(){this.shadow=null}clearShadow(){this.shadow=null}" ${edits} "occurs more than once")

# Malformed edits files.
file(WRITE ${WORK_DIR}/no_new.edits "@@ a change without its new text\n-clearShadow(){this.shadow=null}\n")
check(no_new "${pinned}" ${WORK_DIR}/no_new.edits "needs one \"-\" line and one \"+\" line")
file(WRITE ${WORK_DIR}/empty.edits "# nothing\n")
check(empty "${pinned}" ${WORK_DIR}/empty.edits "holds no change")
file(WRITE ${WORK_DIR}/stray.edits "@@ x\n-a\n+b\nstray line\n")
check(stray "${pinned}" ${WORK_DIR}/stray.edits "neither @@, -, + nor #")
