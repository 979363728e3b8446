# Joins the viewer's sources into one script, the only file a book folder needs beside
# its "files" folder: the style sheets become a string the script puts into the page.
# Called with -DOUTPUT=file -DTITLE=text -DCSS=a.css|b.css -DJS=a.js|b.js, and optionally
# -DVENDOR=lib.js -DVENDOR_LICENSE=LICENSE -DVENDOR_NAME="name version" for a library from
# the npm registry: it runs in a scope of its own, where it finds a CommonJS "module" and so
# neither looks for a loader of the host page nor leaves a global behind.
string(REPLACE "|" ";" css_files "${CSS}")
string(REPLACE "|" ";" js_files "${JS}")

set(style "")
foreach(file IN LISTS css_files)
  file(READ "${file}" text)
  string(APPEND style "${text}")
endforeach()
string(REPLACE "\\" "\\\\" style "${style}")
string(REPLACE "\"" "\\\"" style "${style}")
string(REPLACE "\n" "\\n" style "${style}")

set(out "/* ${TITLE} */\n(function () {\n'use strict';\n\nvar STYLE_TEXT = \"${style}\";\n")
if(VENDOR)
  if(NOT EXISTS "${VENDOR}")
    message(FATAL_ERROR "${VENDOR_NAME}: ${VENDOR} is missing: run scripts/install-deps.sh")
  endif()
  file(READ "${VENDOR}" vendor_text)
  file(READ "${VENDOR_LICENSE}" vendor_license)
  string(REPLACE "*/" "* /" vendor_license "${vendor_license}")
  string(APPEND out "\n/* ${VENDOR_NAME}, bundled under its licence (with the changes in viewer/patches/):\n\n${vendor_license}*/\n"
         "var VENDOR_EXPORTS = (function () {\n"
         "var exports = {}, module = { exports: exports }, define;\n"
         "${vendor_text}\nreturn module.exports;\n}).call({});\n")
endif()
foreach(file IN LISTS js_files)
  file(READ "${file}" text)
  get_filename_component(name "${file}" NAME)
  string(APPEND out "\n/* ${name} */\n${text}")
endforeach()
string(APPEND out "})();\n")
file(WRITE "${OUTPUT}.tmp" "${out}")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
