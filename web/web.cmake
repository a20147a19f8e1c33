# The browser version: the game as quorvane.js + quorvane.wasm, the assets packed into quorvane.data,
# and the page around them (index.html, the manifest, the service worker and the icons), all in
# ${CMAKE_BINARY_DIR}/dist, ready to be served as static files.
set(QUORVANE_DIST ${CMAKE_BINARY_DIR}/dist)
set_target_properties(quorvane PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${QUORVANE_DIST} SUFFIX ".js")
# Debian's emscripten runs its JavaScript tools with node, which finds their modules only here; set
# for the link, so that a plain `cmake --build` works as well as scripts/web.
set_target_properties(quorvane PROPERTIES CXX_LINKER_LAUNCHER "${CMAKE_COMMAND};-E;env;NODE_PATH=/usr/share/nodejs")

# SDL2's audio and main-loop glue call these library functions from inline script; the list has to
# reach the linker intact, which a response file guarantees.
file(WRITE ${CMAKE_BINARY_DIR}/library-funcs.json "[\"$autoResumeAudioContext\",\"$dynCall\"]\n")
target_link_options(quorvane PRIVATE
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=67108864
  -sEXPORTED_FUNCTIONS=_main,_quorvane_dump_state,_quorvane_page_hidden,_quorvane_frame_count
  -sEXPORTED_RUNTIME_METHODS=UTF8ToString
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/library-funcs.json
  -sMIN_WEBGL_VERSION=1
  # The renderer uses plain WebGL 1; switching on every extension the browser has costs a good part
  # of the start-up on a slow GPU for nothing.
  -sGL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0
  -lidbfs.js
  --pre-js ${CMAKE_SOURCE_DIR}/web/pre.js
  "SHELL:--preload-file ${QUORVANE_ASSET_OUT}@/assets"
  "SHELL:--exclude-file ${QUORVANE_ASSET_OUT}/.stamp")
set_property(TARGET quorvane APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/pre.js ${QUORVANE_ASSET_OUT}/.stamp)

# The page, the manifest and the service worker are copied as they are; the icons are drawn from
# the Style demon's picture on the menu's colour.
set(web_page_files index.html manifest.webmanifest sw.js)
set(web_outputs "")
foreach(f ${web_page_files})
  add_custom_command(OUTPUT ${QUORVANE_DIST}/${f}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/${f} ${QUORVANE_DIST}/${f}
    DEPENDS ${CMAKE_SOURCE_DIR}/web/${f})
  list(APPEND web_outputs ${QUORVANE_DIST}/${f})
endforeach()
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
add_custom_command(OUTPUT ${QUORVANE_DIST}/icon.svg ${QUORVANE_DIST}/icon-192.png ${QUORVANE_DIST}/icon-512.png
  COMMAND ${CMAKE_COMMAND} -DPICTURE=${CMAKE_SOURCE_DIR}/assets/svg/demons/style.svg -DOUT=${QUORVANE_DIST}/icon.svg
          -P ${CMAKE_SOURCE_DIR}/web/icon.cmake
  COMMAND ${RSVG_CONVERT} -w 192 -h 192 -o ${QUORVANE_DIST}/icon-192.png ${QUORVANE_DIST}/icon.svg
  COMMAND ${RSVG_CONVERT} -w 512 -h 512 -o ${QUORVANE_DIST}/icon-512.png ${QUORVANE_DIST}/icon.svg
  DEPENDS ${CMAKE_SOURCE_DIR}/assets/svg/demons/style.svg ${CMAKE_SOURCE_DIR}/web/icon.cmake)
list(APPEND web_outputs ${QUORVANE_DIST}/icon.svg ${QUORVANE_DIST}/icon-192.png ${QUORVANE_DIST}/icon-512.png)
add_custom_target(quorvane_page ALL DEPENDS ${web_outputs})
