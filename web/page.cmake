# The browser build's page: pelmo.html, pelmo.js and pelmo.wasm. The game's
# data folder is packed apart (scripts/build-web: pelmo.data and its loader
# pelmo-data.js), so that new pictures or scenes need no new link.
add_executable(pelmo web_main.cpp)
target_link_libraries(pelmo PRIVATE pelmo_app)
set_target_properties(pelmo PROPERTIES SUFFIX ".html")
set(page_files ${CMAKE_SOURCE_DIR}/web/shell.html ${CMAKE_SOURCE_DIR}/web/page.js)
set_property(TARGET pelmo APPEND PROPERTY LINK_DEPENDS ${page_files})
target_link_options(pelmo PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=0
  -sFETCH=1 -sENVIRONMENT=web
  -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString,FS,ENV
  # What emscripten's own SDL2 port would add for SDL's Web Audio code.
  # (read from a file: a "$" does not survive the generated build's shell)
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/library_funcs.json
  # emcc 3.1.6's HTML minifier crashes on our page.
  -sMINIFY_HTML=0
  --shell-file ${CMAKE_SOURCE_DIR}/web/shell.html
  --pre-js ${CMAKE_SOURCE_DIR}/web/page.js
  # the data package's loader runs first and waits on the file system
  -sFORCE_FILESYSTEM=1)
