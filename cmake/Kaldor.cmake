# Helpers shared by every folder of the tree.

# Subfolders that carry their own CMakeLists.txt are added in name order.
function(kaldor_add_subfolders)
  file(GLOB children RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child}
       AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# Common Qt headers go through a precompiled header. It is built once, by a
# small object library, and every target reuses it: one copy per target would
# cost over a hundred megabytes of disk each. Every target compiles with the
# same flags (Qt makes all code position independent), so the one header fits
# them all; -Winvalid-pch reports it if that ever stops being true.
#
# A fuzz build compiles each target with the sanitizers, whose flags clang
# checks against the header's: there every target takes a header of its own.
set(KALDOR_PCH_HEADERS
  <QtCore/QString> <QtCore/QStringList> <QtCore/QList> <QtCore/QMap>
  <QtCore/QByteArray> <QtCore/QFile> <QtCore/QDir> <QtCore/QDebug>)
function(kaldor_pch target)
  if(KALDOR_FUZZ)
    target_precompile_headers(${target} PRIVATE ${KALDOR_PCH_HEADERS})
    return()
  endif()
  if(NOT TARGET kaldor_pch_base)
    add_library(kaldor_pch_base OBJECT ${PROJECT_SOURCE_DIR}/cmake/pch_base.cpp)
    target_link_libraries(kaldor_pch_base PRIVATE Qt6::Core)
    set_target_properties(kaldor_pch_base PROPERTIES POSITION_INDEPENDENT_CODE ON)
    target_precompile_headers(kaldor_pch_base PRIVATE ${KALDOR_PCH_HEADERS})
  endif()
  target_precompile_headers(${target} REUSE_FROM kaldor_pch_base)
  target_compile_options(${target} PRIVATE -Winvalid-pch)
endfunction()

# A test's time limit guards against a hang. An instrumented build (see
# scripts/sanitize.sh) runs every program several times slower and starts each
# process far slower: it sets KALDOR_TEST_TIMEOUT_SCALE, and the limits grow by
# that factor there only.
set(KALDOR_TEST_TIMEOUT_SCALE 1 CACHE STRING "Factor on every test's time limit")
function(kaldor_test_timeout out seconds)
  math(EXPR scaled "${seconds} * ${KALDOR_TEST_TIMEOUT_SCALE}")
  set(${out} ${scaled} PARENT_SCOPE)
endfunction()

# The test programs' own code. The libraries and programs under test are
# built as configured (Release in scripts/setup.sh, as a packager builds
# them); the tests themselves compile without optimisation and each test
# program's sources as one translation unit, which takes about half the
# time of the whole build off and changes nothing that is tested.
option(KALDOR_UNITY_TESTS "Compile the sources of each test program as one unit" ON)
set(KALDOR_TEST_OPTIMIZE -O0 CACHE STRING
  "Optimisation of the test programs' own code (empty: as the build type says)")
# The test programs whose files each keep their own helpers under the same
# names (a file's unnamed namespace is the whole unit's in a unity build):
# they compile file by file. A new test file had better take the helpers it
# shares with the others of its program from the program's fixture header.
set(KALDOR_TESTS_FILE_BY_FILE
  accessory_tests accessory_order_tests g30100_tests install_tests mbox_tests qem_prn_tests
  qem_src6_tests qem_src8_tests widgets_ioca_tests widgets_tables_tests)

# kaldor_add_gtest(NAME name SOURCES a.cpp b.cpp LIBS lib1 lib2 [ENV K=V ...] [TIMEOUT s] [SYSFAULT])
# One GoogleTest program per module, registered with ctest as one test.
# SYSFAULT: the program runs with the suite's fault library loaded beneath it
# and may start programs with it (tests/common/SysFault.h).
function(kaldor_add_gtest)
  cmake_parse_arguments(T "SYSFAULT" "NAME;TIMEOUT" "SOURCES;LIBS;ENV" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  if(KALDOR_TEST_OPTIMIZE)
    target_compile_options(${T_NAME} PRIVATE ${KALDOR_TEST_OPTIMIZE})
  endif()
  if(KALDOR_UNITY_TESTS AND NOT T_NAME IN_LIST KALDOR_TESTS_FILE_BY_FILE)
    set_target_properties(${T_NAME} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 0)
    # A fixture in a file's unnamed namespace is a base of its tests there;
    # included into the unit, GCC would warn about every one of them.
    target_compile_options(${T_NAME} PRIVATE -Wno-subobject-linkage)
  endif()
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${KALDOR_TEST_DIR})
  target_compile_definitions(${T_NAME} PRIVATE
    KALDOR_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    KALDOR_BINARY_DIR="${CMAKE_BINARY_DIR}"
    KALDOR_PROGRAM_DIR="${KALDOR_PROGRAM_DIR}"
    KALDOR_DEMO_DIR="${KALDOR_DEMO_DIR}"
    KALDOR_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/data")
  add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 600)
  endif()
  kaldor_test_timeout(T_TIMEOUT ${T_TIMEOUT})
  set_tests_properties(${T_NAME} PROPERTIES TIMEOUT ${T_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;${T_ENV}")
  if(T_SYSFAULT)
    add_dependencies(${T_NAME} kaldor_sysfault)
    target_compile_definitions(${T_NAME} PRIVATE KALDOR_SYSFAULT_LIBRARY="$<TARGET_FILE:kaldor_sysfault>")
    target_link_libraries(${T_NAME} PRIVATE ${CMAKE_DL_LIBS})
    # The sanitizers' runtime wants to come first in the load order.
    set_property(TEST ${T_NAME} APPEND PROPERTY ENVIRONMENT "LD_PRELOAD=$<TARGET_FILE:kaldor_sysfault>")
    set_property(TEST ${T_NAME} PROPERTY ENVIRONMENT_MODIFICATION
      "ASAN_OPTIONS=string_append::verify_asan_link_order=0")
  endif()
endfunction()

# kaldor_add_fuzzer(NAME name SOURCES ... LIBS ... SEEDS folder): built only
# with -DKALDOR_FUZZ=ON and a clang compiler (libFuzzer). SEEDS: the target's
# seed corpus, a folder of the tree or one that the target's build writes.
# Every build, a fuzz build or not, lists its fuzz targets with their seeds
# and sources in fuzz_targets.txt (kaldor_write_fuzz_targets): scripts/fuzz.sh
# runs every target of that list, and the test fuzz_targets_listed fails on
# a fuzzer of the tree that no target of the list compiles.
function(kaldor_add_fuzzer)
  cmake_parse_arguments(F "" "NAME;SEEDS" "SOURCES;LIBS" ${ARGN})
  if(NOT F_SEEDS)
    message(FATAL_ERROR "kaldor_add_fuzzer(${F_NAME}): no SEEDS folder")
  endif()
  set(files)
  foreach(source IN LISTS F_SOURCES)
    get_filename_component(file ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    list(APPEND files ${file})
  endforeach()
  set_property(GLOBAL APPEND PROPERTY KALDOR_FUZZERS ${F_NAME})
  set_property(GLOBAL PROPERTY KALDOR_FUZZER_SEEDS_${F_NAME} ${F_SEEDS})
  set_property(GLOBAL PROPERTY KALDOR_FUZZER_SOURCES_${F_NAME} ${files})
  if(NOT KALDOR_FUZZ)
    return()
  endif()
  add_executable(${F_NAME} ${F_SOURCES})
  target_compile_options(${F_NAME} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_options(${F_NAME} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(${F_NAME} PRIVATE ${F_LIBS})
  set_target_properties(${F_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
endfunction()

# Writes fuzz_targets.txt, once every folder is taken in: tab-separated lines
#   target <name> <seed folder>
#   source <name> <source file>
function(kaldor_write_fuzz_targets)
  get_property(names GLOBAL PROPERTY KALDOR_FUZZERS)
  set(text "")
  foreach(name IN LISTS names)
    get_property(seeds GLOBAL PROPERTY KALDOR_FUZZER_SEEDS_${name})
    get_property(sources GLOBAL PROPERTY KALDOR_FUZZER_SOURCES_${name})
    string(APPEND text "target\t${name}\t${seeds}\n")
    foreach(source IN LISTS sources)
      string(APPEND text "source\t${name}\t${source}\n")
    endforeach()
  endforeach()
  file(WRITE ${CMAKE_BINARY_DIR}/fuzz_targets.txt "${text}")
endfunction()
