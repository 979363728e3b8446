# Joins the viewer's sources into one script, the only file a book folder needs beside
# its "files" folder: the style sheets become a string the script puts into the page.
# Called with -DOUTPUT=file -DTITLE=text -DCSS=a.css|b.css -DJS=a.js|b.js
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
foreach(file IN LISTS js_files)
  file(READ "${file}" text)
  get_filename_component(name "${file}" NAME)
  string(APPEND out "\n/* ${name} */\n${text}")
endforeach()
string(APPEND out "})();\n")
file(WRITE "${OUTPUT}.tmp" "${out}")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
