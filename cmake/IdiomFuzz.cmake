# Fuzz targets (libFuzzer) for the parsers of outside data. Built only with
# -DIDIOM_FUZZ=ON and clang:  CC=clang CXX=clang++ cmake -B build-fuzz -DIDIOM_FUZZ=ON
# then run e.g.  build-fuzz/engine/json_reader_fuzz -max_total_time=60
option(IDIOM_FUZZ "Build the libFuzzer targets (clang only)" OFF)
if(IDIOM_FUZZ AND NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(WARNING "IDIOM_FUZZ needs clang; the fuzz targets are skipped")
endif()
function(idiom_add_fuzz name source)
  if(NOT IDIOM_FUZZ OR NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    return()
  endif()
  add_executable(${name} ${source})
  target_link_libraries(${name} PRIVATE ${ARGN} idiom_options)
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
endfunction()
