# Run by CTest while it reads a build tree (see test_programs.cmake): lists a GoogleTest program's
# cases and writes the CTest entries for them, one per suite, or one per case. The written script
# sets _names to the entries' names, for the caller's properties.
#
# A program that cannot list its cases gets one failing entry that shows why, so the run goes on
# and counts it as a failure.

# `gtest_list_tests` output: a suite line "Suite." (typed suites "Suite/0.  # TypeParam = T"),
# then its cases indented, each "  Case" (value-parameterised "  Case/0  # GetParam() = ...").
# Suites whose names match `exclude` (when it is not empty) get no entry.
function(tapestrine_write_gtest_entries program entries prefix per_case exclude runner workdir)
  set(saved_asan "$ENV{ASAN_OPTIONS}")
  # Listing is not a test: a leak report from a library's start-up must not make it fail.
  set(ENV{ASAN_OPTIONS} "detect_leaks=0")
  execute_process(COMMAND "${program}" --gtest_list_tests
    WORKING_DIRECTORY "${workdir}"
    TIMEOUT 60
    OUTPUT_VARIABLE listing
    ERROR_VARIABLE errors
    RESULT_VARIABLE result)
  set(ENV{ASAN_OPTIONS} "${saved_asan}")

  get_filename_component(name "${program}" NAME)
  if(NOT result EQUAL 0)
    string(REPLACE "]==]" "] ==]" why "${result}\n${listing}\n${errors}")
    file(WRITE "${entries}"
      "add_test([==[${prefix}${name}_CANNOT_LIST_ITS_TESTS]==] ${CMAKE_COMMAND} -E echo [==[${why}]==])\n"
      "set_tests_properties([==[${prefix}${name}_CANNOT_LIST_ITS_TESTS]==] PROPERTIES WILL_FAIL TRUE)\n"
      "set(_names)\n")
    return()
  endif()

  set(script "")
  set(names "")
  set(suite "")
  string(REPLACE ";" "\\;" listing "${listing}")
  string(REPLACE "\n" ";" lines "${listing}")
  foreach(line IN LISTS lines)
    if(line MATCHES "^([^ #][^ ]*)\\.( +# TypeParam = (.*))?$")
      set(suite "${CMAKE_MATCH_1}")
      if(NOT exclude STREQUAL "" AND suite MATCHES "${exclude}")
        set(suite "")
        continue()
      endif()
      set(shown "${suite}")
      if(CMAKE_MATCH_3)
        string(REGEX REPLACE "/[0-9]+$" "" shown "${suite}")
        set(shown "${shown}<${CMAKE_MATCH_3}>")
      endif()
      if(NOT per_case)
        set(entry "${prefix}${shown}")
        string(APPEND script "add_test([==[${entry}]==] [==[${runner}]==] [==[${program}]==] [==[--gtest_filter=${suite}.*]==])\n")
        list(APPEND names "[==[${entry}]==]")
      endif()
    elseif(per_case AND suite AND line MATCHES "^  ([^ ]+)")
      set(case "${CMAKE_MATCH_1}")
      set(entry "${prefix}${shown}.${case}")
      string(APPEND script "add_test([==[${entry}]==] [==[${runner}]==] [==[${program}]==] [==[--gtest_filter=${suite}.${case}]==])\n")
      list(APPEND names "[==[${entry}]==]")
    endif()
  endforeach()
  list(JOIN names " " names)
  string(APPEND script "set(_names ${names})\n")
  if(names)
    string(APPEND script "set_tests_properties(${names} PROPERTIES WORKING_DIRECTORY [==[${workdir}]==])\n")
  endif()
  file(WRITE "${entries}" "${script}")
endfunction()
