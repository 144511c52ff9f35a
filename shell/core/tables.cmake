# The built-in screen tables (function-key sets, titles, menu captions) are
# kept as tab-separated files in core/tables/ and turned into C++ arrays at
# build time by a small host program.
set(KALDOR_TABLES_DIR ${CMAKE_CURRENT_LIST_DIR}/tables)
set(KALDOR_TABLES_OUT ${CMAKE_CURRENT_BINARY_DIR}/core)
set(KALDOR_TABLES_TSV
  ${KALDOR_TABLES_DIR}/fbuttons.tsv
  ${KALDOR_TABLES_DIR}/titles.tsv
  ${KALDOR_TABLES_DIR}/menus.tsv)

add_executable(kaldor_tablegen ${KALDOR_TABLES_DIR}/tablegen.cpp)
set_target_properties(kaldor_tablegen PROPERTIES
  RUNTIME_OUTPUT_DIRECTORY ${KALDOR_TABLES_OUT}
  AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)

set(KALDOR_TABLES_SOURCES ${KALDOR_TABLES_OUT}/ScreenTables.h ${KALDOR_TABLES_OUT}/ScreenTables.cpp)
add_custom_command(
  OUTPUT ${KALDOR_TABLES_SOURCES}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KALDOR_TABLES_OUT}
  COMMAND kaldor_tablegen ${KALDOR_TABLES_OUT} ${KALDOR_TABLES_TSV}
  DEPENDS kaldor_tablegen ${KALDOR_TABLES_TSV}
  COMMENT "Generating the built-in screen tables"
  VERBATIM)
set_source_files_properties(${KALDOR_TABLES_SOURCES} PROPERTIES SKIP_AUTOGEN ON)
target_sources(kaldor_core PRIVATE ${KALDOR_TABLES_SOURCES})
