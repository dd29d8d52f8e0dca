# SPDX-License-Identifier: GPL-3.0-or-later
# The page's measure of text in its shipped fonts (web/shipped_text.*) with
# the table that web/text_metrics.py reads from the fonts, as the library
# starwebtext: for the page, and for the native check that compares it with
# the desktop's measures.
include_guard(GLOBAL)
# Debian's Python, which has Debian's fontTools.
set(STAR_FONT_PYTHON /usr/bin/python3 CACHE FILEPATH "Python with fontTools, for the shipped fonts' table")
set(STAR_SHIPPED_FONTS ${CMAKE_CURRENT_BINARY_DIR}/shipped_fonts.cpp)
# The table holds the characters the page ships, which web/assemble.py
# gathers from the texts of these sources.
file(GLOB_RECURSE STAR_SHOWN_TEXT_SOURCES CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/window/*.cpp ${PROJECT_SOURCE_DIR}/window/*.h
  ${PROJECT_SOURCE_DIR}/tools/*.cpp ${PROJECT_SOURCE_DIR}/tools/*.h)
add_custom_command(OUTPUT ${STAR_SHIPPED_FONTS}
  COMMAND ${STAR_FONT_PYTHON} ${PROJECT_SOURCE_DIR}/web/text_metrics.py ${PROJECT_SOURCE_DIR} ${STAR_SHIPPED_FONTS}
  DEPENDS ${PROJECT_SOURCE_DIR}/web/text_metrics.py ${PROJECT_SOURCE_DIR}/web/assemble.py
          ${STAR_SHOWN_TEXT_SOURCES} ${PROJECT_SOURCE_DIR}/output/print.cpp
  COMMENT "Reading the shipped fonts' metrics"
  VERBATIM)
add_library(starwebtext STATIC
  ${PROJECT_SOURCE_DIR}/web/shipped_text.cpp ${PROJECT_SOURCE_DIR}/web/shipped_text.h ${STAR_SHIPPED_FONTS})
target_link_libraries(starwebtext PUBLIC starform)
target_compile_options(starwebtext PRIVATE ${STAR_WARNINGS})
