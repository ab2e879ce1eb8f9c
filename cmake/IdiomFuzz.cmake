# Fuzz targets (libFuzzer) for the parsers of outside data. Built only with -DIDIOM_FUZZ=ON and
# clang; scripts/fuzz.sh builds them in build-fuzz/ and runs each on its seed corpus.
# With IDIOM_FUZZ every library is compiled with the fuzzer's coverage instrumentation (and
# AddressSanitizer, UndefinedBehaviorSanitizer), so the fuzzer sees inside the parsers it drives,
# not only the small entry files.
option(IDIOM_FUZZ "Build the libFuzzer targets (clang only)" OFF)
if(IDIOM_FUZZ AND NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(WARNING "IDIOM_FUZZ needs clang; the fuzz targets are skipped")
endif()
if(IDIOM_FUZZ AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  target_compile_options(idiom_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined,float-cast-overflow
    -fno-omit-frame-pointer)
  target_link_options(idiom_options INTERFACE -fsanitize=address,undefined,float-cast-overflow)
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
