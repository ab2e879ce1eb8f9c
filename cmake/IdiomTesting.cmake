# idiom_add_test(NAME SOURCES ... LIBS ...): one GoogleTest executable registered with CTest.
# Every test may act as a player through the engine's testing module (engine/testing).
# The web build has no tests of its own (the browser test drives its bundle).
if(EMSCRIPTEN)
  function(idiom_add_test name)
  endfunction()
  return()
endif()
include(GoogleTest)
function(idiom_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} engine_testing GTest::gtest GTest::gtest_main idiom_options)
  target_compile_definitions(${name} PRIVATE IDIOM_CONTENT_DIR="${IDIOM_CONTENT_DIR}"
    IDIOM_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300 LABELS "${T_LABELS}")
endfunction()
