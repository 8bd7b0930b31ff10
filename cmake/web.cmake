# The browser build (emscripten): the libraries come from the prefix that
# scripts/build-web makes (PELMO_WEB_PREFIX), under the same target names the
# desktop's find_package calls give, so every layer links as it does there.
# Only the game is built: the tests, benchmarks, server and tools are the
# desktop's.
set(PELMO_WEB_PREFIX "" CACHE PATH "The browser libraries that scripts/build-web built")
if(NOT PELMO_WEB_PREFIX)
  message(FATAL_ERROR "the browser build needs -DPELMO_WEB_PREFIX (scripts/build-web sets it)")
endif()
set(web_include ${PELMO_WEB_PREFIX}/include)
set(web_lib ${PELMO_WEB_PREFIX}/lib)

function(pelmo_web_library name)
  cmake_parse_arguments(arg "" "" "INCLUDES;LIBS;OPTIONS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  if(arg_INCLUDES)
    set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${arg_INCLUDES}"
                                             INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${arg_INCLUDES}")
  endif()
  if(arg_LIBS)
    set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${arg_LIBS}")
  endif()
  if(arg_OPTIONS)
    set_target_properties(${name} PROPERTIES INTERFACE_COMPILE_OPTIONS "${arg_OPTIONS}")
  endif()
endfunction()

# SDL's include folder goes before emscripten's own SDL 1.2 headers.
pelmo_web_library(SDL2::SDL2 INCLUDES ${web_include}/SDL2 LIBS ${web_lib}/libSDL2.a)
pelmo_web_library(SDL2_ttf::SDL2_ttf INCLUDES ${web_include}/SDL2
  LIBS "${web_lib}/libSDL2_ttf.a;${web_lib}/libharfbuzz.a;${web_lib}/libfreetype.a;SDL2::SDL2")
pelmo_web_library(SDL2_mixer::SDL2_mixer INCLUDES ${web_include}/SDL2
  LIBS "${web_lib}/libSDL2_mixer.a;SDL2::SDL2")
pelmo_web_library(SQLite::SQLite3 INCLUDES ${web_include} LIBS ${web_lib}/libsqlite3.a)
pelmo_web_library(glm::glm INCLUDES ${web_include}/hdr)
pelmo_web_library(nlohmann_json::nlohmann_json INCLUDES ${web_include}/hdr)
pelmo_web_library(PkgConfig::STB INCLUDES ${web_include}/hdr/stb LIBS ${web_lib}/libstb.a)
# WebGL2 through ES 3.0's header under the desktop's name (web/include).
pelmo_web_library(PkgConfig::EPOXY INCLUDES ${CMAKE_SOURCE_DIR}/web/include)
# Web requests go through the browser's fetch, notifications through the
# page: neither library exists here.
pelmo_web_library(CURL::libcurl LIBS "-sFETCH=1")
pelmo_web_library(PkgConfig::LIBNOTIFY)
pelmo_web_library(Threads::Threads)
set(BULLET_INCLUDE_DIRS ${web_include}/bullet)
set(BULLET_LIBRARIES ${web_lib}/libbullet.a)
set(TWEENY_INCLUDE_DIR ${web_include}/hdr)

# Exceptions are part of the game's error handling (commands, the scene
# loader, JSON); emscripten leaves them out unless asked.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
add_compile_definitions(PELMO_WEB PELMO_GLES)
# The standard headers this emscripten's libc++ lacks in part (web/include).
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/web/include)
add_compile_options(-Wno-deprecated-experimental-coroutine)
