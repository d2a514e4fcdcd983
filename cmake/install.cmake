# Installing numpick and vidsel like any other Linux program, and packing them for Debian.
#
#   cmake --install BUILD [--prefix /usr/local]     programs, manual pages, README and licence
#   cmake --install BUILD --strip                   the same, programs without debugging symbols
#   (cd BUILD && cpack -G DEB)                       drawbank_<version>_<arch>.deb
#
# The two programs find each other beside their own file, so they need no configured paths.

include(GNUInstallDirs)

install(TARGETS numpick vidsel drawbank RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Manual pages go out compressed, as man-db and Debian expect; plain when gzip is missing.
find_program(DRAWBANK_GZIP gzip)
set(drawbank_man_pages)
foreach(page numpick.1 vidsel.1 drawbank.1)
  set(source ${CMAKE_CURRENT_SOURCE_DIR}/man/${page})
  if(DRAWBANK_GZIP)
    set(packed ${CMAKE_CURRENT_BINARY_DIR}/man/${page}.gz)
    # -n leaves out the name and time stamp, so the same page always packs to the same bytes.
    add_custom_command(
      OUTPUT ${packed}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/man
      COMMAND ${DRAWBANK_GZIP} -9 -n -c ${source} > ${packed}
      DEPENDS ${source}
      VERBATIM)
    list(APPEND drawbank_man_pages ${packed})
  else()
    list(APPEND drawbank_man_pages ${source})
  endif()
endforeach()
add_custom_target(drawbank_man ALL DEPENDS ${drawbank_man_pages})
install(FILES ${drawbank_man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# Everything the rules here install, and nothing else: run.sh builds this target, so that
# `cmake --install` works after it as after the full build. A new installed program joins it.
add_custom_target(drawbank_programs)
add_dependencies(drawbank_programs numpick vidsel drawbank drawbank_man)

# CMAKE_INSTALL_DOCDIR is share/doc/drawbank; Debian looks there for the licence as "copyright".
install(FILES README.md LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME copyright)

# The package test only skips (exit 77) when the packaging tools are not there.
if(TEST e2e.package_test)
  set_tests_properties(e2e.package_test PROPERTIES SKIP_RETURN_CODE 77)
endif()

# The package rules: with DRAWBANK_PACKAGE only.
if(DRAWBANK_PACKAGE)
  set(CPACK_PACKAGE_NAME drawbank)
  set(CPACK_PACKAGE_VENDOR "the Drawbank developers")
  set(CPACK_PACKAGE_CONTACT "the Drawbank developers <drawbank@example.org>")
  # The version the programs show on their screens.
  set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}b")
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "draw history, frequency charts and number sets for a 6 out of 49 lottery")
  # One text: Debian's long description, each line of it indented by CPack.
  string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "numpick keeps the history of the winning draws of a lottery in which six numbers and a\n"
    "bonus number are drawn from 1 to 49. It lists the history on the screen and on a printer,\n"
    "counts how often each number was drawn and shows the counts as bar charts (real pixels\n"
    "on terminals that show sixel or kitty graphics, block symbols elsewhere), and suggests\n"
    "number sets for the next draw. vidsel chooses the display mode of the charts. drawbank\n"
    "imports and exports the history as CSV, checks the draw file, and tests the counts\n"
    "against chance.")
  set(CPACK_STRIP_FILES ON)
  set(CPACK_GENERATOR DEB TGZ)

  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
  set(CPACK_DEBIAN_PACKAGE_SECTION misc)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  # Runtime dependencies (ncurses, chafa, libpng, the C++ runtime) as dpkg-shlibdeps finds them.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

  set(CPACK_SOURCE_GENERATOR TGZ)
  set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/build[^/]*/" "/data/" "\\\\.prn$")

  include(CPack)
endif()
