# fvx_library(NAME DIR DEPS...): a static library of every .cpp in DIR
# (main.cpp excepted), or an interface library while DIR has none yet.
function(fvx_library name dir)
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  if(sources)
    add_library(${name} STATIC ${sources})
    target_link_libraries(${name} PUBLIC ${ARGN})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${ARGN})
  endif()
endfunction()

# fvx_test_program(NAME DIR DEPS...): one GoogleTest program of every .cpp
# in DIR, its tests registered with CTest.
function(fvx_test_program name dir)
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(sources)
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gtest_main)
    gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
                         PROPERTIES ENVIRONMENT "FVX_BUILD_DIR=${CMAKE_BINARY_DIR};FVX_SOURCE_DIR=${CMAKE_SOURCE_DIR};LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp"
                         DISCOVERY_TIMEOUT 60)
  endif()
endfunction()
