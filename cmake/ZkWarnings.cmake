# Warnings as errors for the project's own targets.
function(zk_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Werror -Wnon-virtual-dtor -Wno-missing-field-initializers
    $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local>
    # GCC 12 reports false -Wrestrict overlaps inside std::string at -O3.
    $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict>)
endfunction()

# A library of the project: warnings on, sources relative to the caller.
function(zk_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  zk_warnings(${name})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
endfunction()

# Whether a suite is part of this build's run (ZK_TEST_SUITES, empty for all).
# A suite left out stays defined, so that its folder's settings still apply,
# but is neither built by default nor registered with CTest.
function(zk_test_selected name out)
  if(ZK_TEST_SUITES AND NOT name IN_LIST ZK_TEST_SUITES)
    set_target_properties(${name} PROPERTIES EXCLUDE_FROM_ALL ON)
    set(${out} FALSE PARENT_SCOPE)
  else()
    set(${out} TRUE PARENT_SCOPE)
  endif()
endfunction()

# A GoogleTest executable registered with CTest case by case. OWN_PREFIX: the
# suite parses its headers itself instead of reusing the suites' precompiled
# header, because a library it links defines feature macros of the C library
# (SDL's and FluidSynth's pkg-config flags: _REENTRANT, _DEFAULT_SOURCE) that
# the header was built without; GCC names such a macro when it refuses the
# header.
function(zk_test name)
  cmake_parse_arguments(ARG "OWN_PREFIX" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  zk_warnings(${name})
  # A suite's own code builds unoptimised in every build: it compiles in less
  # than half the time of -O2 (most of a build is test code), and the code
  # under test keeps the build's optimisation in the libraries it links.
  target_compile_options(${name} PRIVATE -O0)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  if(ZK_UNITY_SUITES)
    # Eight files a batch: a few batches a suite keep every core busy.
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  endif()
  if(TARGET zk_suite_prefix AND NOT ARG_OWN_PREFIX)
    target_precompile_headers(${name} REUSE_FROM zk_suite_prefix)
    target_compile_options(${name} PRIVATE -Winvalid-pch)
  endif()
  zk_test_selected(${name} selected)
  if(NOT selected)
    return()
  endif()
  include(GoogleTest)
  set(props TIMEOUT 300)
  # Discovered tests take one label (a list would be split into properties).
  if(ARG_LABELS)
    list(GET ARG_LABELS 0 label)
    list(APPEND props LABELS ${label})
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
    PROPERTIES ${props})
endfunction()

# Adds the listed folders of the calling directory. A folder there with its own
# CMakeLists.txt that the list leaves out stops the configure, so that a suite
# is never dropped without a word.
function(zk_add_folders)
  foreach(dir ${ARGN})
    add_subdirectory(${dir})
  endforeach()
  file(GLOB lists RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  foreach(list ${lists})
    get_filename_component(dir ${list} DIRECTORY)
    if(NOT dir IN_LIST ARGN)
      message(FATAL_ERROR "${CMAKE_CURRENT_SOURCE_DIR}/${dir} has a CMakeLists.txt but is not "
                          "in the folder list of ${CMAKE_CURRENT_LIST_FILE}")
    endif()
  endforeach()
endfunction()
