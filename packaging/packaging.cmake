# SPDX-License-Identifier: GPL-3.0-or-later
# Desktop integration, the help page, the manual pages and the Debian package.
#
# `cmake --install` puts the program in bin and, beside it under share:
#   applications/net.velmora.star_angles.desktop        the menu entry
#   metainfo/net.velmora.star_angles.metainfo.xml       the AppStream component
#   icons/hicolor/scalable/apps/net.velmora.star_angles.svg
#   star-angles/help/ja.html, en.html, first-screen.png the help page (F1)
#   man/man1/star-angles.1.gz, man/ja/man1/star-angles.1.gz
#   doc/star-angles/copyright, changelog.gz
# The package is built from its own configuration, without tests:
#   cmake --workflow --preset package   (CMakePresets.json)

# The AppStream ID, in lower case; the menu entry and the icon are named
# after it. Until 1.0.0 it was written net.velmora.StarAngles: the metainfo
# names that as the entry it provides and the component it replaces.
set(STAR_APP_ID "net.velmora.star_angles")

# Web addresses are named only when there is a real one: an empty address is
# left out of the metainfo and the package rather than shown as if it were.
set(STAR_HOMEPAGE_URL ""
    CACHE STRING "Home page (https://...) for the metainfo and the package; left out when empty")
set(STAR_SCREENSHOT_URL ""
    CACHE STRING "Web address of the first screen's picture (the build's help/first-screen.png) for the metainfo; left out when empty")
# Build folders configured before kept the placeholder addresses that were
# the defaults then in their cache: they are dropped.
foreach(var STAR_HOMEPAGE_URL STAR_SCREENSHOT_URL)
  if(${var} MATCHES "^https://velmora\\.example/star-angles/")
    set_property(CACHE ${var} PROPERTY VALUE "")
  endif()
endforeach()
set(STAR_PACKAGE_MAINTAINER "Velmora <star-angles@velmora.example>"
    CACHE STRING "Maintainer of the Debian package (name and mail address), also in its changelog")

set(STAR_PACKAGING_DIR ${CMAKE_CURRENT_LIST_DIR})
set(STAR_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/star-angles)
set(STAR_HELP_INSTALL_DIR ${CMAKE_INSTALL_DATADIR}/star-angles/help)
# The release that the metainfo and the changelog describe.
set(STAR_RELEASE_DATE 2026-12-22)
set(STAR_RELEASE_DATE_RFC2822 "Tue, 22 Dec 2026 12:00:00 +0000")

# ---- the metainfo ----
function(star_xml_escape out text)
  string(REPLACE "&" "&amp;" text "${text}")
  string(REPLACE "<" "&lt;" text "${text}")
  string(REPLACE ">" "&gt;" text "${text}")
  string(REPLACE "\"" "&quot;" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()
set(STAR_METAINFO_ADDRESSES "")
if(STAR_HOMEPAGE_URL)
  star_xml_escape(url "${STAR_HOMEPAGE_URL}")
  string(APPEND STAR_METAINFO_ADDRESSES "  <url type=\"homepage\">${url}</url>\n")
endif()
if(STAR_SCREENSHOT_URL)
  star_xml_escape(url "${STAR_SCREENSHOT_URL}")
  string(APPEND STAR_METAINFO_ADDRESSES
"  <screenshots>
    <screenshot type=\"default\">
      <caption>最初の画面: 星形と先端の角の印</caption>
      <caption xml:lang=\"en\">The first screen: the star and the marks at its tips</caption>
      <image type=\"source\" width=\"1024\" height=\"687\">${url}</image>
    </screenshot>
  </screenshots>
")
endif()
if(STAR_METAINFO_ADDRESSES)
  string(APPEND STAR_METAINFO_ADDRESSES "\n")
endif()
configure_file(${STAR_PACKAGING_DIR}/${STAR_APP_ID}.metainfo.xml.in
               ${CMAKE_CURRENT_BINARY_DIR}/packaging/${STAR_APP_ID}.metainfo.xml @ONLY)

install(FILES ${STAR_PACKAGING_DIR}/${STAR_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/packaging/${STAR_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${STAR_PACKAGING_DIR}/${STAR_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# ---- the help page ----
# The two pages, and the first screen taken from the program itself by the
# build, go to help/ in the build folder, beside the program, where a build
# tree's program finds them (qt/help_page.cpp).
set(STAR_HELP_BUILD_DIR ${CMAKE_CURRENT_BINARY_DIR}/help)
file(RELATIVE_PATH STAR_HELP_DIR_FROM_BINDIR
     ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/star-angles/help)
set_property(SOURCE ${PROJECT_SOURCE_DIR}/qt/help_page.cpp APPEND PROPERTY COMPILE_DEFINITIONS
  STAR_HELP_DIR="${CMAKE_INSTALL_FULL_DATADIR}/star-angles/help"
  STAR_HELP_DIR_FROM_BINDIR="${STAR_HELP_DIR_FROM_BINDIR}")

add_executable(star-angles-first-screen ${STAR_PACKAGING_DIR}/help/first_screen.cpp)
target_link_libraries(star-angles-first-screen PRIVATE starapp)
target_compile_options(star-angles-first-screen PRIVATE ${STAR_WARNINGS})
set(STAR_HELP_FILES ${STAR_HELP_BUILD_DIR}/ja.html ${STAR_HELP_BUILD_DIR}/en.html
                    ${STAR_HELP_BUILD_DIR}/first-screen.png)
# Offscreen at the window's own size; a sanitizer build's leak check is for
# the tests, not for this picture.
add_custom_command(
  OUTPUT ${STAR_HELP_BUILD_DIR}/first-screen.png
  COMMAND ${CMAKE_COMMAND} -E make_directory ${STAR_HELP_BUILD_DIR}
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen --unset=QT_SCALE_FACTOR
          --unset=QT_SCREEN_SCALE_FACTORS --unset=QT_ENABLE_HIGHDPI_SCALING
          ASAN_OPTIONS=detect_leaks=0
          $<TARGET_FILE:star-angles-first-screen> ${STAR_HELP_BUILD_DIR}/first-screen.png
  DEPENDS star-angles-first-screen
  COMMENT "Taking the first screen for the help page"
  VERBATIM)
foreach(page ja.html en.html)
  add_custom_command(
    OUTPUT ${STAR_HELP_BUILD_DIR}/${page}
    COMMAND ${CMAKE_COMMAND} -E copy ${STAR_PACKAGING_DIR}/help/${page} ${STAR_HELP_BUILD_DIR}/${page}
    DEPENDS ${STAR_PACKAGING_DIR}/help/${page}
    VERBATIM)
endforeach()
add_custom_target(star-angles-help ALL DEPENDS ${STAR_HELP_FILES})
install(FILES ${STAR_HELP_FILES} DESTINATION ${STAR_HELP_INSTALL_DIR})

# ---- manual pages, copyright and changelog ----
find_program(GZIP gzip REQUIRED)
set(STAR_DOC_BUILD_DIR ${CMAKE_CURRENT_BINARY_DIR}/packaging)
configure_file(${STAR_PACKAGING_DIR}/changelog.in ${STAR_DOC_BUILD_DIR}/changelog @ONLY)
# gzip -9n: the most compression, and no name or time stamp in the file.
set(STAR_GZIPPED "")
foreach(pair "man/star-angles.1|man/man1" "man/star-angles.ja.1|man/ja/man1" "changelog|doc")
  string(REPLACE "|" ";" pair "${pair}")
  list(GET pair 0 source)
  list(GET pair 1 folder)
  if(source STREQUAL "changelog")
    set(input ${STAR_DOC_BUILD_DIR}/changelog)
    set(output ${STAR_DOC_BUILD_DIR}/doc/changelog.gz)
  else()
    set(input ${STAR_PACKAGING_DIR}/${source})
    set(output ${STAR_DOC_BUILD_DIR}/${folder}/star-angles.1.gz)
  endif()
  get_filename_component(output_dir ${output} DIRECTORY)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${output_dir}
    COMMAND sh -c "\"$1\" -9nc < \"$2\" > \"$3\"" gzip ${GZIP} ${input} ${output}
    DEPENDS ${input}
    VERBATIM)
  list(APPEND STAR_GZIPPED ${output})
endforeach()
add_custom_target(star-angles-docs ALL DEPENDS ${STAR_GZIPPED})
install(FILES ${STAR_DOC_BUILD_DIR}/man/man1/star-angles.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${STAR_DOC_BUILD_DIR}/man/ja/man1/star-angles.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/ja/man1)
install(FILES ${STAR_PACKAGING_DIR}/copyright ${STAR_DOC_BUILD_DIR}/doc/changelog.gz
        DESTINATION ${STAR_DOC_DIR})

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
           COMMAND bash ${STAR_PACKAGING_DIR}/validate-metainfo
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
if(STAR_HOMEPAGE_URL)
  set(CPACK_PACKAGE_HOMEPAGE_URL ${STAR_HOMEPAGE_URL})
endif()
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${STAR_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the program and its print module link (Qt 6 Widgets, Gui,
# Core, the C++ runtime; Qt 6 Print Support and CUPS through the module,
# which is installed in lib/<arch>/star-angles and loaded at the first print)
# come from dpkg-shlibdeps, which reads every ELF file of the package. Named
# here, as nothing links them: the fonts, a Gothic face for the captions and
# readouts, a Mincho face for the tip letters and FreeSans for the control
# pictures in a pasted name.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-ipafont-gothic | fonts-noto-cjk, fonts-ipafont-mincho | fonts-noto-cjk, fonts-freefont-ttf")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# No maintainer scripts: the print module is loaded by its path, not found
# through the linker's cache, so it needs no ldconfig. CPack adds ldconfig
# calls for any shared object right in /usr/lib/<folder>; the package preset
# installs into /usr, where the module's folder is /usr/lib/<arch>/star-angles.
if(CMAKE_INSTALL_LIBDIR STREQUAL "lib")
  message(STATUS "The print module goes to lib/star-angles: a package of this "
                 "configuration would call ldconfig; build the package with the "
                 "preset (cmake --workflow --preset package)")
endif()

include(CPack)
