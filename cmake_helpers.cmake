# Each layer is reached as "layer/header.h". A target sees a layer's
# headers only through that layer's include root, which holds nothing but
# the layer's folder, so including a header of a layer that was not linked
# fails to build.
# fvx_link_into_root(TARGET ROOT PATH): TARGET includes from ROOT, which
# holds the source file or folder PATH (relative to the source tree) and
# nothing else.
function(fvx_link_into_root target root path)
  if(NOT EXISTS ${root}/${path})
    get_filename_component(parent ${root}/${path} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${path} ${root}/${path} SYMBOLIC)
  endif()
  get_target_property(kind ${target} TYPE)
  if(kind STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()

function(fvx_include_root target dir)
  fvx_link_into_root(${target} ${CMAKE_BINARY_DIR}/include/${dir} ${dir})
endfunction()

# fvx_library(NAME DIR DEPS...): a static library of every .cpp in the
# source folder DIR (main.cpp excepted), or an interface library while DIR
# has none yet; its headers are reached as "DIR/header.h".
function(fvx_library name dir)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  if(sources)
    add_library(${name} STATIC ${sources})
    target_link_libraries(${name} PUBLIC ${ARGN})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${ARGN})
  endif()
  fvx_include_root(${name} ${dir})
endfunction()

# fvx_test_program(NAME DIR DEPS...): one GoogleTest program of every .cpp
# in DIR, its tests registered with CTest. (One ENVIRONMENT entry only: the
# discovered tests take the first entry of a list and drop the rest, so the
# leak checker's suppressions are built into the program instead.)
function(fvx_test_program name dir)
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(sources)
    add_executable(${name} ${sources} ${CMAKE_SOURCE_DIR}/tests/sanitizer/lsan_suppressions.cpp)
    target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gtest_main)
    fvx_include_root(${name} tests)
    gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
                         PROPERTIES ENVIRONMENT "FVX_BUILD_DIR=${CMAKE_BINARY_DIR}"
                                    TIMEOUT 300
                         DISCOVERY_TIMEOUT 60)
  endif()
endfunction()
