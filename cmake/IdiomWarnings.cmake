# Common compile flags for every target of the project.
add_library(idiom_options INTERFACE)
target_compile_options(idiom_options INTERFACE -Wall -Wextra -Wpedantic -Wnon-virtual-dtor
  -Wno-missing-field-initializers)
# GCC's shadowing check for local names only (clang, the web build's compiler, spells it otherwise).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(idiom_options INTERFACE -Wshadow=local)
endif()
# GCC 12's flow analysis reports optional<string> members as maybe-uninitialized at -O2 and
# restrict overlaps in inlined string code at -O3, where there are none.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(idiom_options INTERFACE -Wno-maybe-uninitialized -Wno-restrict)
endif()
if(EMSCRIPTEN)
  # The web compiler's library has only the older coroutine header (engine/core/coroutine_support.h);
  # C++ exceptions are caught as on the desktop (a hook that throws is logged, the frame goes on).
  target_compile_options(idiom_options INTERFACE -Wno-deprecated-experimental-coroutine)
  add_compile_options(-fexceptions)
  add_link_options(-fexceptions)
endif()
if(IDIOM_WERROR)
  target_compile_options(idiom_options INTERFACE -Werror)
endif()
if(IDIOM_SANITIZE)
  # float-cast-overflow is not part of "undefined": a number from a file that does not fit the
  # integer or float it is cast to must stop the tests.
  target_compile_options(idiom_options INTERFACE -fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined,float-cast-overflow)
  target_link_options(idiom_options INTERFACE -fsanitize=address,undefined,float-cast-overflow)
endif()
if(IDIOM_TSAN)
  target_compile_options(idiom_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(idiom_options INTERFACE -fsanitize=thread)
endif()
