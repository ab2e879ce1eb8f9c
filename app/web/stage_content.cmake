# Splits the content folder into the web build's packages (run in script mode):
#   cmake -DCONTENT=<content> -DOUT=<folder> -P stage_content.cmake
# OUT/base: what the page starts with (settings, the crossword, the stage lists);
# OUT/<package>: each timed game's stages, the word-grid game's content and the glossary, fetched
# when needed (and after the first screen is up), each with its marker file .package-<name>. OUT/base/web_packages.txt lists every package and
# the scenes that need it.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT}/base)
foreach(folder settings crossword)
  file(COPY ${CONTENT}/${folder} DESTINATION ${OUT}/base)
endforeach()
set(manifest "# package, then the scenes that need it (written by stage_content.cmake)\n")
# The glossary, first in the list so that it is the first package fetched after the first screen:
# its own scenes and the start menu (the review button's count) wait for it; a game that meets it
# missing finds it on a later look (games/learner/glossary.cpp).
file(MAKE_DIRECTORY ${OUT}/glossary)
file(COPY ${CONTENT}/glossary DESTINATION ${OUT}/glossary)
file(WRITE ${OUT}/glossary/.package-glossary "glossary\n")
string(APPEND manifest "glossary glossary review Tebo_StartMenu\n")
foreach(game jumbla pairo)
  file(MAKE_DIRECTORY ${OUT}/base/${game} ${OUT}/${game}/${game})
  file(COPY ${CONTENT}/${game}/stages.txt DESTINATION ${OUT}/base/${game})
  file(GLOB stage_files ${CONTENT}/${game}/*)
  set(scenes "")
  foreach(f ${stage_files})
    get_filename_component(name ${f} NAME)
    if(name STREQUAL "stages.txt")
      continue()
    endif()
    file(COPY ${f} DESTINATION ${OUT}/${game}/${game})
    if(name MATCHES "^(.*)\\.txt$")
      string(APPEND scenes " ${CMAKE_MATCH_1}")
    endif()
  endforeach()
  file(WRITE ${OUT}/${game}/.package-${game} "${game}\n")
  string(APPEND manifest "${game}${scenes}\n")
endforeach()
file(MAKE_DIRECTORY ${OUT}/tilefind)
file(COPY ${CONTENT}/tilefind DESTINATION ${OUT}/tilefind)
file(WRITE ${OUT}/tilefind/.package-tilefind "tilefind\n")
string(APPEND manifest "tilefind tilefind\n")

file(WRITE ${OUT}/base/web_packages.txt "${manifest}")
