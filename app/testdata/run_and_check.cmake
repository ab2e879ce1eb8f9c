# Runs the program once and checks its exit status and output (standard output and error).
#   -DEXE=program -DARGS=a|b|c -DDATA_DIR=folder -DEXPECT_CODE=n -DEXPECT_OUTPUT=regex [-DNO_DISPLAY=TRUE]
#   [-DEXPECT_FILE=name: a file the run must leave in its working folder, DATA_DIR]
#   [-DSETTINGS_FILE=path: copied into DATA_DIR as the settings store before the run]
#   [-DSAVE_FILE=path: copied into DATA_DIR as the word-grid game's save.json before the run]
#   [-DTHEN_ARGS=a|b|c: after the first run, run the program again with these arguments on the
#    same DATA_DIR (a player reopening the app); it is checked the same way]
string(REPLACE "|" ";" ARGS "${ARGS}")
file(REMOVE_RECURSE ${DATA_DIR})
file(MAKE_DIRECTORY ${DATA_DIR})
if(SETTINGS_FILE)
  file(COPY_FILE ${SETTINGS_FILE} ${DATA_DIR}/settings.txt)
endif()
if(SAVE_FILE)
  file(COPY_FILE ${SAVE_FILE} ${DATA_DIR}/save.json)
endif()
if(NO_DISPLAY)
  unset(ENV{DISPLAY})
  unset(ENV{WAYLAND_DISPLAY})
endif()
function(run_and_check run_args)
  execute_process(COMMAND ${EXE} ${run_args} --data-dir ${DATA_DIR}
    WORKING_DIRECTORY ${DATA_DIR}
    RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(all "${out}${err}")
  if(NOT "${code}" STREQUAL "${EXPECT_CODE}")
    message(FATAL_ERROR "expected exit status ${EXPECT_CODE}, found ${code}\n--- output ---\n${all}")
  endif()
  if(NOT all MATCHES "${EXPECT_OUTPUT}")
    message(FATAL_ERROR "expected output matching: ${EXPECT_OUTPUT}\n--- output ---\n${all}")
  endif()
  set(all "${all}" PARENT_SCOPE)
endfunction()
run_and_check("${ARGS}")
if(THEN_ARGS)
  string(REPLACE "|" ";" THEN_ARGS "${THEN_ARGS}")
  run_and_check("${THEN_ARGS}")
endif()
if(EXPECT_FILE AND NOT EXISTS ${DATA_DIR}/${EXPECT_FILE})
  message(FATAL_ERROR "expected the run to write ${EXPECT_FILE}\n--- output ---\n${all}")
endif()
