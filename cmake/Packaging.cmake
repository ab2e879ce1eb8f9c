# Installing the program and making its Debian package.
#   cmake --install build [--prefix DIR]   the program, its content, desktop entry, icons, man page
#   (cd build && cpack -G DEB)             idiom-arcade_VERSION_ARCH.deb
# The installed program finds its content beside itself (app/content_location.cpp).
set(IDIOM_VERSION 0.1.0)
set(idiom_packaging ${CMAKE_SOURCE_DIR}/packaging)
set(idiom_packaging_out ${CMAKE_BINARY_DIR}/packaging)

install(TARGETS idiom-arcade RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${IDIOM_CONTENT_DIR}/ DESTINATION ${IDIOM_INSTALL_CONTENT_DIR})
install(FILES ${idiom_packaging}/idiom-arcade.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${idiom_packaging}/idiom-arcade.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The icon as PNGs for the fixed sizes of the icon theme, drawn from the SVG with SDL2_image.
if(TARGET engine_sdl)
  set(idiom_icon_sizes 16 24 32 48 64 128 256)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(IDIOM_ICON_SDL REQUIRED IMPORTED_TARGET sdl2 SDL2_image)
  add_executable(icon_png ${idiom_packaging}/icon_png.cpp)
  target_link_libraries(icon_png PRIVATE PkgConfig::IDIOM_ICON_SDL idiom_options)
  set(idiom_icon_pngs "")
  foreach(size IN LISTS idiom_icon_sizes)
    list(APPEND idiom_icon_pngs ${idiom_packaging_out}/icons/${size}x${size}/idiom-arcade.png)
  endforeach()
  add_custom_command(OUTPUT ${idiom_icon_pngs}
    COMMAND icon_png ${idiom_packaging}/idiom-arcade.svg ${idiom_packaging_out}/icons ${idiom_icon_sizes}
    DEPENDS icon_png ${idiom_packaging}/idiom-arcade.svg
    COMMENT "Drawing the icon's PNGs")
  add_custom_target(idiom_icons ALL DEPENDS ${idiom_icon_pngs})
  foreach(size IN LISTS idiom_icon_sizes)
    install(FILES ${idiom_packaging_out}/icons/${size}x${size}/idiom-arcade.png
      DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
endif()

# The manual page, made from the program's --help; gzipped as Debian keeps them.
string(TIMESTAMP idiom_man_date "%Y-%m-%d" UTC)
set(idiom_man ${idiom_packaging_out}/idiom-arcade.6)
add_custom_command(OUTPUT ${idiom_man}
  COMMAND ${CMAKE_COMMAND} -DEXE=$<TARGET_FILE:idiom-arcade> -DOUT=${idiom_man} -DVERSION=${IDIOM_VERSION}
    -DDATE=${idiom_man_date} -P ${idiom_packaging}/man_page.cmake
  DEPENDS idiom-arcade ${idiom_packaging}/man_page.cmake
  COMMENT "Writing the manual page from --help")
find_program(IDIOM_GZIP gzip)
if(IDIOM_GZIP)
  add_custom_command(OUTPUT ${idiom_man}.gz
    COMMAND ${IDIOM_GZIP} -9nc ${idiom_man} > ${idiom_man}.gz
    DEPENDS ${idiom_man})
  add_custom_target(idiom_man_page ALL DEPENDS ${idiom_man}.gz)
  install(FILES ${idiom_man}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
else()
  add_custom_target(idiom_man_page ALL DEPENDS ${idiom_man})
  install(FILES ${idiom_man} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
endif()

# The Debian package: its dependencies are what dpkg-shlibdeps finds the program linked to, and
# the font the program looks for through fontconfig.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME idiom-arcade)
set(CPACK_PACKAGE_VERSION ${IDIOM_VERSION})
set(CPACK_PACKAGE_VENDOR "idiom-arcade developers")
set(CPACK_PACKAGE_CONTACT "idiom-arcade developers <idiom-arcade@example.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "word puzzles for learning Chinese idioms")
set(CPACK_PACKAGE_DESCRIPTION "An idiom crossword, a word-grid game, a scramble game and a matching game,
played in Traditional Chinese, with progress kept on the device.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES TRUE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-cjk")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR}/packages)
include(CPack)

# The installed program on one scene of each game, from an empty working folder: it must find
# the content where it was installed.
add_test(NAME packaging_installed_program_runs COMMAND ${CMAKE_COMMAND}
  -DBUILD_DIR=${CMAKE_BINARY_DIR} -DWORK=${idiom_packaging_out}/install-test
  -DSOURCE_CONTENT=${IDIOM_CONTENT_DIR} -P ${idiom_packaging}/install_test.cmake)
set_tests_properties(packaging_installed_program_runs PROPERTIES TIMEOUT 300)
add_test(NAME packaging_man_page_follows_help COMMAND ${CMAKE_COMMAND}
  -DEXE=$<TARGET_FILE:idiom-arcade> -DPAGE=${idiom_man} -P ${idiom_packaging}/man_page_test.cmake)
