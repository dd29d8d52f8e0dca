# SPDX-License-Identifier: GPL-3.0-or-later
# Desktop integration and the Debian package.
#
# `cmake --install` puts the program in bin and, beside it under share:
#   applications/net.velmora.StarAngles.desktop        the menu entry
#   metainfo/net.velmora.StarAngles.metainfo.xml       the AppStream component
#   icons/hicolor/scalable/apps/net.velmora.StarAngles.svg
# `cpack` (run in the build folder) turns the same install into a .deb.

set(STAR_APP_ID "net.velmora.StarAngles")

set(STAR_HOMEPAGE_URL "https://velmora.example/star-angles/"
    CACHE STRING "Home page named in the AppStream metainfo")
set(STAR_SCREENSHOT_URL "https://velmora.example/star-angles/screenshot-1.png"
    CACHE STRING "Screenshot of the first screen named in the AppStream metainfo")
set(STAR_PROJECT_LICENSE "LicenseRef-proprietary"
    CACHE STRING "SPDX licence expression of the program, for the AppStream metainfo")
set(STAR_PACKAGE_MAINTAINER "Velmora <star-angles@velmora.example>"
    CACHE STRING "Maintainer field of the Debian package")

set(STAR_PACKAGING_DIR ${CMAKE_CURRENT_LIST_DIR})

# The version that --version prints.
set_property(SOURCE ${PROJECT_SOURCE_DIR}/window/command_line.cpp APPEND PROPERTY
             COMPILE_DEFINITIONS STAR_VERSION_STRING="${PROJECT_VERSION}")
configure_file(${STAR_PACKAGING_DIR}/${STAR_APP_ID}.metainfo.xml.in
               ${CMAKE_CURRENT_BINARY_DIR}/packaging/${STAR_APP_ID}.metainfo.xml @ONLY)

install(FILES ${STAR_PACKAGING_DIR}/${STAR_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/packaging/${STAR_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${STAR_PACKAGING_DIR}/${STAR_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# Validation of the two files, as CI runs it: `ctest -L packaging`.
find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
find_program(APPSTREAMCLI appstreamcli)
if(STAR_BUILD_TESTS AND DESKTOP_FILE_VALIDATE)
  add_test(NAME packaging_desktop_entry
           COMMAND ${DESKTOP_FILE_VALIDATE} ${STAR_PACKAGING_DIR}/${STAR_APP_ID}.desktop)
  set_tests_properties(packaging_desktop_entry PROPERTIES LABELS packaging)
endif()
if(STAR_BUILD_TESTS AND APPSTREAMCLI)
  add_test(NAME packaging_metainfo
           COMMAND ${APPSTREAMCLI} validate --no-net --explain
                   ${CMAKE_CURRENT_BINARY_DIR}/packaging/${STAR_APP_ID}.metainfo.xml)
  set_tests_properties(packaging_metainfo PROPERTIES LABELS packaging)
endif()

# ---- the Debian package ----
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME star-angles)
set(CPACK_PACKAGE_VENDOR Velmora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${STAR_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "classroom applet about the angles at the tips of a star")
set(CPACK_PACKAGE_DESCRIPTION
    "A pupil drags the five tips of a five-pointed star; after every step the\n\
program shows the five tip angles and their total, and marks each tip with a\n\
coloured sector. It also has a grid, straight lines, a memo pen and eraser,\n\
two preset stars and printing with the pupil's name. The interface is in\n\
Japanese.")
set(CPACK_PACKAGE_HOMEPAGE_URL ${STAR_HOMEPAGE_URL})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${STAR_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the program and its print module link (Qt 6 Widgets, Gui,
# Core, the C++ runtime; Qt 6 Print Support through the module, which is
# installed in lib/star-angles and opened at the first print) come from
# dpkg-shlibdeps, which reads every ELF file of the package. Named here, as
# nothing links them: CUPS, which the module opens at the first job, and the
# fonts, a Gothic face for the captions and readouts, a Mincho face for
# the tip letters and FreeSans for the control pictures in a pasted name.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libcups2, fonts-ipafont-gothic | fonts-noto-cjk, fonts-ipafont-mincho | fonts-noto-cjk, fonts-freefont-ttf")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
