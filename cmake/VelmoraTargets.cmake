# Helpers shared by the folders' CMakeLists.

# The folders tests run in instead of the real home, runtime and temporary folders.
# A test that needs its own folders makes them below TMPDIR (see TempDir.h).
set(VELMORA_TEST_ROOT "${CMAKE_BINARY_DIR}/test-root")
foreach(dir home home/.local/share shared runtime tmp)
  file(MAKE_DIRECTORY "${VELMORA_TEST_ROOT}/${dir}")
endforeach()
file(CHMOD "${VELMORA_TEST_ROOT}/runtime" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)

# velmora_add_gtest(<name> SOURCES <files...> LIBS <targets...>)
# One test program per call; every test in it becomes a CTest test. Tests run with
# HOME and the XDG folders pointed into the build tree, so nothing touches the real home.
function(velmora_add_gtest name)
  if(NOT VELMORA_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} velmora_testsupport GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}"
    PROPERTIES ENVIRONMENT
      "HOME=${VELMORA_TEST_ROOT}/home;XDG_DATA_HOME=${VELMORA_TEST_ROOT}/home/.local/share;XDG_DATA_DIRS=${VELMORA_TEST_ROOT}/shared;XDG_RUNTIME_DIR=${VELMORA_TEST_ROOT}/runtime;TMPDIR=${VELMORA_TEST_ROOT}/tmp;VELMORA_TEST_DATA=${CMAKE_CURRENT_SOURCE_DIR}/tests/data")
endfunction()

# velmora_add_benchmark(<name> SOURCES <files...> LIBS <targets...>)
function(velmora_add_benchmark name)
  if(NOT VELMORA_BUILD_BENCHMARKS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark benchmark::benchmark_main)
  set_property(GLOBAL APPEND PROPERTY VELMORA_BENCHMARKS ${name})
endfunction()
