# One idiom for every engine folder: a static library of all sources below it,
# and one GoogleTest binary per folder under Tests/.

function(kesto_add_library name folder)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/${folder}/*.cpp ${CMAKE_SOURCE_DIR}/${folder}/*.c)
  # Sources that must land in the final executable even when nothing refers to them
  # (the replacement of the global allocation operators) live in *.link.cpp files.
  list(FILTER sources EXCLUDE REGEX "\\.link\\.cpp$")
  # A folder below another library's folder is a library of its own (Runtime/Shaders/Assets).
  foreach(nested IN LISTS KESTO_NESTED_LIBRARY_FOLDERS)
    if(NOT nested STREQUAL folder AND nested MATCHES "^${folder}/")
      list(FILTER sources EXCLUDE REGEX "/${nested}/")
    endif()
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARGN})
  else()
    # A folder whose first sources are still to come.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARGN})
  endif()
endfunction()

# Adds the sources of a second folder to a library built as one unit with it. In a jumbo build
# they compile in batches of their own (unity groups), as the folder's own library would.
function(kesto_add_sources name folder)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/${folder}/*.cpp ${CMAKE_SOURCE_DIR}/${folder}/*.c)
  target_sources(${name} PRIVATE ${sources})
  string(MAKE_C_IDENTIFIER ${folder} group)
  set(index 0)
  foreach(source IN LISTS sources)
    math(EXPR batch "${index} / 16")
    set_property(SOURCE ${source} TARGET_DIRECTORY ${name} PROPERTY UNITY_GROUP ${group}_${batch})
    math(EXPR index "${index} + 1")
  endforeach()
endfunction()

function(kesto_add_test name folder)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/Tests/${folder}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARGN} kesto_test_support GTest::gtest GTest::gmock)
  add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
  # The sanitized Debug build runs the larger programs (whole player runs, drawn frames) several
  # times slower, more so on a loaded machine; a hang still ends well within the CI's budget.
  if(KESTO_SANITIZE)
    set_tests_properties(${name} PROPERTIES TIMEOUT 900)
  else()
    set_tests_properties(${name} PROPERTIES TIMEOUT 300)
  endif()
endfunction()

# Which of CI's two test runs a test takes part in (.ci/run): a test without a label runs in the
# sanitizer build only, where it is checked for memory faults, leaks and undefined behaviour.
# kesto_test_in_release(test...): in the release build too, for tests with cases the sanitizer
# build cannot run (the engine's own allocators, searches it shortens).
# kesto_test_in_release_only(test...): in the release build only, for long runs of the whole
# player and game whose code the sanitizer build already checks in shorter runs.
# The programs of the release-labelled tests are what the target kesto_release_tests builds, so
# CI's release build compiles only what its run needs. A release-only program is left out of the
# sanitizer build's default target (it can still be built by name there).
function(kesto_test_in_release)
  set_property(TEST ${ARGN} APPEND PROPERTY LABELS release)
  kesto_note_release_programs(${ARGN})
endfunction()
function(kesto_test_in_release_only)
  set_property(TEST ${ARGN} APPEND PROPERTY LABELS release release_only)
  kesto_note_release_programs(${ARGN})
  if(KESTO_SANITIZE)
    foreach(test ${ARGN})
      if(TARGET ${test})
        set_target_properties(${test} PROPERTIES EXCLUDE_FROM_ALL ON)
      endif()
    endforeach()
  endif()
endfunction()
function(kesto_note_release_programs)
  foreach(test ${ARGN})
    if(TARGET ${test})
      set_property(GLOBAL APPEND PROPERTY KESTO_RELEASE_TEST_PROGRAMS ${test})
    endif()
  endforeach()
endfunction()

# Runs a test program as `count` CTest entries, each a gtest shard of its cases, so that a long
# program (whole player runs) runs side by side on the machine's cores and each part keeps well
# within the timeout. The first shard keeps the program's own test name.
function(kesto_shard_test name count)
  math(EXPR last "${count} - 1")
  get_test_property(${name} TIMEOUT timeout)
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "GTEST_TOTAL_SHARDS=${count};GTEST_SHARD_INDEX=0")
  get_test_property(${name} LABELS labels)
  foreach(shard RANGE 1 ${last})
    add_test(NAME ${name}_${shard} COMMAND ${name} --gtest_brief=1)
    set_tests_properties(${name}_${shard} PROPERTIES TIMEOUT ${timeout}
                         ENVIRONMENT "GTEST_TOTAL_SHARDS=${count};GTEST_SHARD_INDEX=${shard}")
    if(labels)
      set_tests_properties(${name}_${shard} PROPERTIES LABELS "${labels}")
    endif()
  endforeach()
endfunction()

# Writes the link graph among the given libraries, one line per library (its name, then the
# libraries of the list it links), for CheckLibraryGraph.cmake.
function(kesto_write_library_graph file)
  set(text "")
  foreach(library IN LISTS ARGN)
    get_target_property(type ${library} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(links ${library} INTERFACE_LINK_LIBRARIES)
    else()
      get_target_property(links ${library} LINK_LIBRARIES)
    endif()
    set(line ${library})
    foreach(link IN LISTS links)
      if(link IN_LIST ARGN)
        string(APPEND line " ${link}")
      endif()
    endforeach()
    string(APPEND text "${line}\n")
  endforeach()
  file(WRITE ${file} "${text}")
endfunction()
