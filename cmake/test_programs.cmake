# Registers the GoogleTest programs of tests/ with CTest.
#
#   tapestrine_gtest(<target> [ONE_PER_CASE] [PREFIX <text>] [EXCLUDE <regex>] [LABELS <label>...]
#                    [PROPERTIES <name> <value>...])
#
# One CTest entry per test suite of the program: a process per suite instead of one per case keeps
# the start-up of the program (and of a sanitizer's run time, or of a loaded plug-in) to once per
# suite. The suite's output names each failing case. ONE_PER_CASE gives every case its own entry,
# for programs whose cases each run for seconds and are best spread over the cores. EXCLUDE leaves
# out the suites whose names match (another entry runs them, say under Xvfb).
#
# The entries are found when CTest first reads the tree after the program was built or its
# registration changed (the program lists its cases), not while it builds. An entry whose cases were all skipped (GTEST_SKIP, say for
# a missing display or package) is reported skipped; a suite with some skipped cases passes or fails
# on the rest.
#
# The program is also counted among the test programs of each of its labels: the target
# test_programs_<label> builds exactly those (a sanitizer tree that runs one label builds only that).

set(TAPESTRINE_GTEST_ENTRIES_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/gtest_entries.cmake)

# A value written into a generated CMake script as one argument, whatever it holds.
function(_tapestrine_quoted out value)
  set(eq "=")
  while(value MATCHES "\\]${eq}\\]")
    string(APPEND eq "=")
  endwhile()
  set(${out} "[${eq}[${value}]${eq}]" PARENT_SCOPE)
endfunction()

function(tapestrine_gtest target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "ONE_PER_CASE" "PREFIX;EXCLUDE" "LABELS;PROPERTIES")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "tapestrine_gtest(${target}): unknown arguments ${arg_UNPARSED_ARGUMENTS}")
  endif()

  set(properties "")
  if(arg_LABELS)
    list(JOIN arg_LABELS ";" labels)
    _tapestrine_quoted(q "${labels}")
    string(APPEND properties " LABELS ${q}")
  endif()
  foreach(item IN LISTS arg_PROPERTIES)
    _tapestrine_quoted(q "${item}")
    string(APPEND properties " ${q}")
  endforeach()
  set(per_case OFF)
  if(arg_ONE_PER_CASE)
    set(per_case ON)
  endif()

  set(entries "${CMAKE_CURRENT_BINARY_DIR}/${target}_entries.cmake")
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_include.cmake")
  file(GENERATE OUTPUT "${include_file}" CONTENT
"set(_program [==[$<TARGET_FILE:${target}>]==])
set(_entries [==[${entries}]==])
if(EXISTS \"\${_program}\")
  if(NOT EXISTS \"\${_entries}\" OR \"\${_program}\" IS_NEWER_THAN \"\${_entries}\"
     OR [==[${include_file}]==] IS_NEWER_THAN \"\${_entries}\")
    include([==[${TAPESTRINE_GTEST_ENTRIES_SCRIPT}]==])
    tapestrine_write_gtest_entries(\"\${_program}\" \"\${_entries}\" [==[${arg_PREFIX}]==] ${per_case} [==[${arg_EXCLUDE}]==]
      [==[${TAPESTRINE_ROOT}/tests/support/run_gtest.sh]==] [==[${CMAKE_CURRENT_BINARY_DIR}]==])
  endif()
  include(\"\${_entries}\")
  if(_names)
    set_tests_properties(\${_names} PROPERTIES SKIP_RETURN_CODE 77${properties})
  endif()
else()
  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")

  foreach(label IN LISTS arg_LABELS)
    set_property(GLOBAL APPEND PROPERTY TAPESTRINE_TEST_PROGRAMS_${label} ${target})
  endforeach()
endfunction()

# Every target defined in the given folder and the folders below it.
function(tapestrine_targets_below out dir)
  get_property(found DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    tapestrine_targets_below(below "${sub}")
    list(APPEND found ${below})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# GoogleTest's header, compiled once per tree and reused by every test program that links
# GoogleTest and has no precompiled header of its own: a test source then no longer parses it
# (about a second each, in every tree).
function(tapestrine_share_gtest_header targets)
  # A program, so that its header is compiled as the test programs' sources are (-fPIE).
  add_executable(tapestrine_gtest_header ${TAPESTRINE_ROOT}/tests/support/gtest_header.cpp)
  target_link_libraries(tapestrine_gtest_header PRIVATE GTest::gtest_main)
  target_precompile_headers(tapestrine_gtest_header PRIVATE <gtest/gtest.h>)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    get_target_property(own ${target} PRECOMPILE_HEADERS)
    get_target_property(libraries ${target} LINK_LIBRARIES)
    if(type STREQUAL "EXECUTABLE" AND NOT own AND libraries MATCHES "GTest::")
      target_precompile_headers(${target} REUSE_FROM tapestrine_gtest_header)
    endif()
  endforeach()
endfunction()

# The test programs' sources compile in batches of eight, a compiler run a batch: the headers they
# share (the effect's, the editor's, the standard library's) are then read once a batch instead of
# once a source, about half of what a tree spends compiling its tests. A source whose own names (in
# an anonymous namespace) repeat a neighbour's is marked SKIP_UNITY_BUILD_INCLUSION where its
# program lists it, and a source's own macros end with it (#undef).
function(tapestrine_batch_test_sources targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE" OR type STREQUAL "STATIC_LIBRARY")
      set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
    endif()
  endforeach()
endfunction()

# test_programs builds every target of tests/ (and through them what they load and run);
# test_programs_<label> builds the programs registered with that label.
function(tapestrine_add_test_program_targets)
  tapestrine_targets_below(all "${CMAKE_CURRENT_SOURCE_DIR}")
  tapestrine_share_gtest_header("${all}")
  tapestrine_batch_test_sources("${all}")
  add_custom_target(test_programs)
  if(all)
    add_dependencies(test_programs ${all})
  endif()
  foreach(label threads)
    get_property(programs GLOBAL PROPERTY TAPESTRINE_TEST_PROGRAMS_${label})
    add_custom_target(test_programs_${label})
    if(programs)
      add_dependencies(test_programs_${label} ${programs})
    endif()
  endforeach()
endfunction()
