# Shared build helpers. Every library globs its own folder, so adding a unit never touches a build file.

function(tavrel_warnings target)
  # g++ 12 reports std::variant moves as maybe-uninitialized at -O2 (a known false alarm).
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror
    $<$<CXX_COMPILER_ID:GNU>:-Wno-maybe-uninitialized>)
endfunction()

# tavrel_library(name [DEPS lib...] [PUBLIC_DEPS lib...]): a static library of every .cpp in the calling folder.
function(tavrel_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;PUBLIC_DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_DEPS} PRIVATE ${ARG_DEPS})
  tavrel_warnings(${name})
endfunction()

# tavrel_tests(name LIBS lib...): one GoogleTest binary of every *Test.cpp in the calling folder.
function(tavrel_tests name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  find_package(GTest REQUIRED)
  include(GoogleTest)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*Test.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    TAVREL_TEST_DATA="${CMAKE_SOURCE_DIR}/tests/data"
    TAVREL_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  tavrel_warnings(${name})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()
