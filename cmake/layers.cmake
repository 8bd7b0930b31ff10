# pelmo_layer(NAME DIR [DEPS ...]): a static library made of every .cpp in DIR
# (not recursing into sub-folders), public include root at the repository top.
# A folder without sources yields an INTERFACE library so that dependents can
# name it before it has code.
#
# A folder's platform pieces: DIR/web/*.cpp is built only in the browser
# build, and there it replaces the desktop's files of the same names in DIR.
function(pelmo_layer name dir)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  if(EMSCRIPTEN)
    file(GLOB web_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/web/*.cpp)
    foreach(web_source ${web_sources})
      get_filename_component(replaced ${web_source} NAME)
      list(REMOVE_ITEM sources ${CMAKE_SOURCE_DIR}/${dir}/${replaced})
    endforeach()
    list(APPEND sources ${web_sources})
  endif()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARGN})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARGN})
  endif()
endfunction()

# pelmo_test(NAME DIR [DEPS ...]): one GoogleTest executable of every .cpp in DIR.
function(pelmo_test name dir)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    PELMO_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    PELMO_BINARY_DIR="${CMAKE_BINARY_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "PELMO_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
endfunction()
