# Installing numpick and vidsel like any other Linux program, and packing them for Debian.
#
#   cmake --install BUILD [--prefix /usr/local]     programs, manual pages, README and licence
#   cmake --install BUILD --strip                   the same, programs without debugging symbols
#   (cd BUILD && cpack -G DEB)                       drawbank_<version>_<arch>.deb
#
# The two programs find each other beside their own file, and numpick its graphics modules in
# ../lib/drawbank/modules/ from there, so they need no configured paths.

include(GNUInstallDirs)

install(TARGETS numpick vidsel drawbank RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The graphics modules where numpick looks for them: ../lib/drawbank/modules/ from its own
# folder. Private modules, outside the linker's folders (so no ldconfig for them either).
install(TARGETS ${DRAWBANK_GRAPHICS_MODULES} LIBRARY DESTINATION lib/drawbank/modules
        PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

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
add_dependencies(drawbank_programs numpick vidsel drawbank ${DRAWBANK_GRAPHICS_MODULES} drawbank_man)

# CMAKE_INSTALL_DOCDIR is share/doc/drawbank. Debian looks there for "copyright" in its
# machine-readable form, made here from the licence texts, and for changelog.Debian.gz.
install(FILES README.md LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
function(drawbank_license_paragraph text out)
  # Each line indented by one blank, an empty line as " .".
  string(REGEX REPLACE "\n+$" "" text "${text}")
  string(REPLACE "\n" "\n " text " ${text}")
  string(REGEX REPLACE "\n \n" "\n .\n" text "${text}")
  string(REGEX REPLACE "\n \n" "\n .\n" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()
file(READ ${CMAKE_CURRENT_SOURCE_DIR}/LICENSE drawbank_license)
string(REGEX REPLACE "^MIT License\n\nCopyright[^\n]*\n\n" "" drawbank_license "${drawbank_license}")
drawbank_license_paragraph("${drawbank_license}" drawbank_license)
file(READ ${CMAKE_CURRENT_SOURCE_DIR}/src/core/FONT-LICENSE drawbank_font_license)
drawbank_license_paragraph("${drawbank_font_license}" drawbank_font_license)
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/debian/copyright
  "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
  "Upstream-Name: drawbank\n"
  "Upstream-Contact: the Drawbank developers <drawbank@example.org>\n"
  "\n"
  "Files: *\n"
  "Copyright: the Drawbank developers\n"
  "License: Expat\n"
  "\n"
  "Files: src/core/font_glyphs.inc\n"
  "Copyright: 2010-2014 Dimitar Toshkov Zhekov\n"
  "License: OFL-1.1 and public-domain\n"
  " The 8 x 16 and 8 x 14 cells come from Terminus Font (OFL-1.1), the 8 x 8 cells from\n"
  " the public domain Misc Fixed 5x8 font. The full notice follows.\n"
  " .\n"
  "${drawbank_font_license}\n"
  "\n"
  "License: Expat\n"
  "${drawbank_license}\n"
  "\n"
  "License: OFL-1.1\n"
  " The SIL Open Font License 1.1, given in full above.\n"
  "\n"
  "License: public-domain\n"
  " \"Public domain font.  Share and enjoy.\"\n")
# One entry for each packed version: the version the programs show, Debian revision 1.
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/debian/changelog.Debian
  "drawbank (${DRAWBANK_VERSION}-1) unstable; urgency=medium\n"
  "\n"
  "  * Built and packed with CMake and CPack.\n"
  "\n"
  " -- the Drawbank developers <drawbank@example.org>  Tue, 22 Dec 2026 12:00:00 +0000\n")
set(drawbank_doc_files ${CMAKE_CURRENT_BINARY_DIR}/debian/copyright)
if(DRAWBANK_GZIP)
  add_custom_command(
    OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/debian/changelog.Debian.gz
    COMMAND ${DRAWBANK_GZIP} -9 -n -c ${CMAKE_CURRENT_BINARY_DIR}/debian/changelog.Debian
            > ${CMAKE_CURRENT_BINARY_DIR}/debian/changelog.Debian.gz
    DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/debian/changelog.Debian
    VERBATIM)
  add_custom_target(drawbank_changelog ALL DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/debian/changelog.Debian.gz)
  add_dependencies(drawbank_programs drawbank_changelog)
  list(APPEND drawbank_doc_files ${CMAKE_CURRENT_BINARY_DIR}/debian/changelog.Debian.gz)
else()
  list(APPEND drawbank_doc_files ${CMAKE_CURRENT_BINARY_DIR}/debian/changelog.Debian)
endif()
install(FILES ${drawbank_doc_files} DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The package is not uploaded to Debian's archive, so its first version closes no bug there.
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/debian/lintian-overrides
  "# Packed outside Debian's archive: no request for packaging to close.\n"
  "drawbank: initial-upload-closes-no-bugs\n")
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/debian/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME drawbank)

# The package tests only skip (exit 77) when the packaging tools are not there.
foreach(test e2e.package_test e2e.lintian_test)
  if(TEST ${test})
    set_tests_properties(${test} PROPERTIES SKIP_RETURN_CODE 77)
  endif()
endforeach()

# The package rules: with DRAWBANK_PACKAGE only.
if(DRAWBANK_PACKAGE)
  set(CPACK_PACKAGE_NAME drawbank)
  set(CPACK_PACKAGE_VENDOR "the Drawbank developers")
  set(CPACK_PACKAGE_CONTACT "the Drawbank developers <drawbank@example.org>")
  # The version the programs show on their screens.
  set(CPACK_PACKAGE_VERSION "${DRAWBANK_VERSION}")
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "draw history, frequency charts and number sets for a 6 out of 49 lottery")
  # One text: Debian's long description, each line of it indented by CPack, so none longer
  # than 79 characters.
  string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "numpick keeps the history of the winning draws of a lottery in which six\n"
    "numbers and a bonus number are drawn from 1 to 49. It lists the history on\n"
    "the screen and on a printer, counts how often each number was drawn and\n"
    "shows the counts as bar charts (real pixels on terminals that show sixel or\n"
    "kitty graphics, block symbols elsewhere), and suggests number sets for the\n"
    "next draw. vidsel chooses the display mode of the charts. drawbank imports\n"
    "and exports the history as CSV, checks the draw file, and tests the counts\n"
    "against chance.")
  set(CPACK_STRIP_FILES ON)
  set(CPACK_GENERATOR DEB TGZ)

  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
  set(CPACK_DEBIAN_PACKAGE_SECTION misc)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  # Runtime dependencies (ncurses, chafa, libsixel, the C++ runtime) as dpkg-shlibdeps finds them,
  # and SQLite's shared library, which numpick and vidsel load when they first need it (no file
  # of the package names it for dpkg-shlibdeps to find).
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  if(DRAWBANK_SQLITE_ON_DEMAND)
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsqlite3-0 (>= 3.40.1)")
  endif()

  set(CPACK_SOURCE_GENERATOR TGZ)
  set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/build[^/]*/" "/data/" "\\\\.prn$")

  include(CPack)
endif()
