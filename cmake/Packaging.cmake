# SPDX-License-Identifier: GPL-3.0-or-later
# The release packages, made by CPack from the install rules (so whatever a
# part installs joins them): on Linux a Debian package
# grombler_<version>_amd64.deb, on Windows a zip per architecture (and the
# installer, which scripts/package makes from the same install). The
# version is the project's (CMakeLists.txt), the one place it is set.
set(GROMBLER_PACKAGE_MAINTAINER "vornak <vornak@users.noreply.invalid>" CACHE STRING
  "Maintainer name and address in the Debian package")

install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${GROMBLER_INSTALL_DOC_DIR})
# The manual and the pictures it shows, where the README's links find them.
install(FILES ${PROJECT_SOURCE_DIR}/docs/manual.md ${PROJECT_SOURCE_DIR}/docs/panel-bar.png
  ${PROJECT_SOURCE_DIR}/docs/factory-cabinets.png ${PROJECT_SOURCE_DIR}/docs/standalone-window.png
  DESTINATION ${GROMBLER_INSTALL_DOC_DIR}/docs)

if(WIN32)
  # The factory presets are written on Linux by running the plug-in there:
  # the Windows packages take that build's files (scripts/package passes them).
  set(GROMBLER_PREBUILT_PRESET_DIR "" CACHE PATH "The .fxp files of a Linux build, for the Windows package")
  if(GROMBLER_PREBUILT_PRESET_DIR)
    install(DIRECTORY ${GROMBLER_PREBUILT_PRESET_DIR}/ DESTINATION ${GROMBLER_INSTALL_PRESET_DIR}
      FILES_MATCHING PATTERN "*.fxp")
  endif()
  # Windows users read the texts in Notepad: CRLF line endings.
  set(GROMBLER_PACKAGE_DOC_BUILD ${PROJECT_BINARY_DIR}/package-docs)
  foreach(pair "docs/packaging/INSTALL-windows.txt|INSTALL.txt" "LICENSE|LICENSE.txt")
    string(REPLACE "|" ";" pair "${pair}")
    list(GET pair 0 source)
    list(GET pair 1 name)
    file(READ ${PROJECT_SOURCE_DIR}/${source} text)
    string(REPLACE "\r\n" "\n" text "${text}")
    string(REPLACE "\n" "\r\n" text "${text}")
    file(WRITE ${GROMBLER_PACKAGE_DOC_BUILD}/${name} "${text}")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${source})
    install(FILES ${GROMBLER_PACKAGE_DOC_BUILD}/${name} DESTINATION .)
  endforeach()
  # The libraries the Windows builds are made with, built static from
  # Debian's sources (scripts/build-windows-libs), each with its source
  # package's copyright file: their notices travel with the binaries. All of
  # them are listed, so that a plug-in that starts using one (the audio file
  # reader's libsndfile and its codecs) never ships without its notice.
  set(GROMBLER_WINDOWS_LIBRARIES kissfft libsamplerate0 libsndfile flac libogg libvorbis opus)
  string(CONCAT text "Third-party libraries in Grombler for Windows\n"
    "=============================================\n\n"
    "The Windows builds of Grombler are made with these libraries, built\n"
    "static from Debian's source packages of them; the plug-ins contain the\n"
    "ones they use. Their copyright and licence terms follow, as each\n"
    "package's copyright file states them.\n")
  foreach(library ${GROMBLER_WINDOWS_LIBRARIES})
    set(copyright ${GROMBLER_WINDOWS_PREFIX}/${GROMBLER_MINGW_TRIPLE}/share/licenses/${library}/copyright)
    if(NOT EXISTS ${copyright})
      message(FATAL_ERROR "${copyright} is missing: run scripts/build-windows-libs")
    endif()
    file(READ ${copyright} terms)
    string(APPEND text "\n\n=== ${library} (Debian source package)\n\n" "${terms}")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${copyright})
  endforeach()
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE ${GROMBLER_PACKAGE_DOC_BUILD}/THIRD-PARTY.txt "${text}")
  install(FILES ${GROMBLER_PACKAGE_DOC_BUILD}/THIRD-PARTY.txt DESTINATION .)
else()
  # Debian wants manual pages and the changelog compressed, reproducibly (-n).
  find_program(GZIP gzip REQUIRED)
  set(GROMBLER_PACKAGE_DOC_BUILD ${PROJECT_BINARY_DIR}/package-docs)
  set(compressed)
  set(pages)
  if(TARGET grombler-render)
    list(APPEND pages grombler-render)
  endif()
  if(TARGET grombler-snapshot)
    list(APPEND pages grombler-snapshot)
  endif()
  if(TARGET grombler)
    list(APPEND pages grombler)
  endif()
  foreach(page ${pages})
    configure_file(${PROJECT_SOURCE_DIR}/docs/man/${page}.1.in ${GROMBLER_PACKAGE_DOC_BUILD}/${page}.1 @ONLY)
    list(APPEND compressed ${GROMBLER_PACKAGE_DOC_BUILD}/${page}.1.gz)
    install(FILES ${GROMBLER_PACKAGE_DOC_BUILD}/${page}.1.gz DESTINATION ${GROMBLER_INSTALL_MAN_DIR})
  endforeach()
  include(${PROJECT_SOURCE_DIR}/cmake/DebianChangelog.cmake)
  grombler_debian_changelog(${PROJECT_SOURCE_DIR}/CHANGELOG.md ${GROMBLER_PACKAGE_DOC_BUILD}/changelog
    "${GROMBLER_PACKAGE_MAINTAINER}")
  list(APPEND compressed ${GROMBLER_PACKAGE_DOC_BUILD}/changelog.gz)
  foreach(file ${compressed})
    string(REGEX REPLACE "\\.gz$" "" source ${file})
    add_custom_command(OUTPUT ${file}
      COMMAND ${GZIP} -9 -n -c ${source} > ${file}
      DEPENDS ${source}
      VERBATIM)
  endforeach()
  add_custom_target(grombler_package_docs ALL DEPENDS ${compressed})
  install(FILES ${GROMBLER_PACKAGE_DOC_BUILD}/changelog.gz ${PROJECT_SOURCE_DIR}/docs/packaging/copyright
    DESTINATION ${GROMBLER_INSTALL_DOC_DIR})
  # The standalone program in the desktop's menu.
  if(TARGET grombler)
    install(FILES ${PROJECT_SOURCE_DIR}/docs/packaging/grombler.desktop DESTINATION ${GROMBLER_INSTALL_DESKTOP_DIR})
  endif()
endif()

set(CPACK_PACKAGE_NAME grombler)
set(CPACK_PACKAGE_VENDOR vornak)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "guitar preamp plug-in (VST 2.x, LV2, VST3, CLAP) and programs")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CHECKSUM SHA256)
if(WIN32)
  set(CPACK_GENERATOR ZIP)
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(GROMBLER_PACKAGE_ARCHITECTURE win64)
  else()
    set(GROMBLER_PACKAGE_ARCHITECTURE win32)
  endif()
  set(CPACK_PACKAGE_FILE_NAME grombler_${PROJECT_VERSION}_${GROMBLER_PACKAGE_ARCHITECTURE})
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_SECTION sound)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${GROMBLER_PACKAGE_MAINTAINER})
  # The panel's text is drawn in a sans-serif face that fontconfig finds;
  # its "Load impulse response…" opens the desktop's file dialog program.
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation2, zenity | kdialog")
  # Debian's plug-in packages name the formats they hold as virtual packages,
  # which hosts and meta-packages look for.
  set(CPACK_DEBIAN_PACKAGE_PROVIDES "vst-plugin, lv2-plugin, vst3-plugin, clap-plugin")
  # The summary is the first line; this is the text below it.
  set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Grombler is a guitar preamp: a resonant input high-pass, five to ten
waveshaping gain stages with optional oversampling, a passive-style
bass/middle/treble tone stack and an output level, with an amplifier
panel as its editor.
This package holds the preamp as a VST 2.x plug-in, an LV2 bundle with
its factory presets, a VST3 bundle and a CLAP plug-in, the presets as VST
preset files, and three programs: grombler, the preamp live as a JACK
client; grombler-render, a command-line host for reamping; and
grombler-snapshot, which draws the panel into a PNG file.")
endif()
include(CPack)
