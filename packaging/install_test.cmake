# Installs the build into a fresh prefix and runs the installed program, headless, on one scene
# of each game from a working folder of its own. The program must say it found its content
# beside itself (not in the source tree), exit 0 and log no error of its own.
#   cmake -DBUILD_DIR=build -DWORK=scratch-folder -DSOURCE_CONTENT=source/content -P install_test.cmake
set(prefix ${WORK}/prefix)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/cwd)

execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${code}):\n${out}${err}")
endif()

set(exe ${prefix}/bin/idiom-arcade)
set(content ${prefix}/share/idiom-arcade/content)
foreach(file bin/idiom-arcade share/idiom-arcade/content/settings/ads.txt share/applications/idiom-arcade.desktop
    share/icons/hicolor/scalable/apps/idiom-arcade.svg)
  if(NOT EXISTS ${prefix}/${file})
    message(FATAL_ERROR "the install left no ${file} under ${prefix}")
  endif()
endforeach()
file(GLOB man ${prefix}/share/man/man6/idiom-arcade.6*)
if(NOT man)
  message(FATAL_ERROR "the install left no manual page under ${prefix}/share/man/man6")
endif()
file(READ ${prefix}/share/applications/idiom-arcade.desktop entry)
foreach(key "Exec=idiom-arcade" "Icon=idiom-arcade" "Categories=Game;Education;" "Name=" "Name[zh_TW]=" "Comment="
    "Comment[zh_TW]=")
  string(FIND "${entry}" "\n${key}" at)
  if(at LESS 0)
    message(FATAL_ERROR "the desktop entry has no line starting ${key}:\n${entry}")
  endif()
endforeach()

# Nothing from the environment may point the program at the content.
unset(ENV{IDIOM_ARCADE_CONTENT_DIR})
unset(ENV{IDIOM_ARCADE_DATA_DIR})
foreach(scene Main Tebo_GameCY Tebo_GameTextText tilefind)
  execute_process(COMMAND ${exe} --headless --verbose --scene ${scene} --frames 30 --dump-tree
      --data-dir ${WORK}/data-${scene}
    WORKING_DIRECTORY ${WORK}/cwd
    RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(all "${out}${err}")
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "the installed program on ${scene} exited with ${code}:\n${all}")
  endif()
  string(FIND "${all}" "[App] Content folder: ${content} (beside the program)" at)
  if(at LESS 0)
    message(FATAL_ERROR "the installed program on ${scene} did not read its content from ${content}:\n${all}")
  endif()
  string(FIND "${all}" "${SOURCE_CONTENT}" at)
  if(NOT at LESS 0)
    message(FATAL_ERROR "the installed program on ${scene} named the source tree's content:\n${all}")
  endif()
  # The ads layer's location check needs a server the test machine does not run; any other
  # error (a missing resource, no font, no content) fails.
  string(REGEX REPLACE "\\[error\\] \\[MobileAdsManager\\] Error when checking users location" "" rest "${all}")
  if(rest MATCHES "(^|\n)\\[error\\][^\n]*")
    message(FATAL_ERROR "the installed program on ${scene} logged an error: ${CMAKE_MATCH_0}\n${all}")
  endif()
  if(NOT out MATCHES "scene ${scene}")
    message(FATAL_ERROR "the installed program did not show the scene ${scene}:\n${all}")
  endif()
  message(STATUS "${scene}: ok")
endforeach()
