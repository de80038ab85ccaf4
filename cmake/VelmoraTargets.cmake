# Helpers shared by the folders' CMakeLists.

# The folders tests run in instead of the real home, runtime and temporary folders.
# A test that needs its own folders makes them below TMPDIR (see TempDir.h).
set(VELMORA_TEST_ROOT "${CMAKE_BINARY_DIR}/test-root")
foreach(dir home home/.local/share shared runtime tmp)
  file(MAKE_DIRECTORY "${VELMORA_TEST_ROOT}/${dir}")
endforeach()
file(CHMOD "${VELMORA_TEST_ROOT}/runtime" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)

# The environment tests run in: HOME and the XDG folders in the build tree, and the fixtures of the
# calling folder's tests/data (or of the folder VELMORA_TEST_DATA_DIR names, where a subsystem's
# folders share their fixtures).
function(velmora_test_environment out)
  set(data "${CMAKE_CURRENT_SOURCE_DIR}/tests/data")
  if(DEFINED VELMORA_TEST_DATA_DIR)
    set(data "${VELMORA_TEST_DATA_DIR}")
  endif()
  set(${out} "HOME=${VELMORA_TEST_ROOT}/home;XDG_DATA_HOME=${VELMORA_TEST_ROOT}/home/.local/share;XDG_DATA_DIRS=${VELMORA_TEST_ROOT}/shared;XDG_RUNTIME_DIR=${VELMORA_TEST_ROOT}/runtime;TMPDIR=${VELMORA_TEST_ROOT}/tmp;VELMORA_TEST_DATA=${data}" PARENT_SCOPE)
endfunction()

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
    WORKING_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}")
  # The discovered tests get their environment from a file read after the discovery's own: the
  # discovery passes properties on as a flat list, which would cut the environment after HOME.
  velmora_test_environment(environment)
  set(environment_file "${CMAKE_CURRENT_BINARY_DIR}/${name}_environment.cmake")
  file(WRITE "${environment_file}"
    "foreach(test IN LISTS ${name}_TESTS)\n"
    "  set_tests_properties(\"\${test}\" PROPERTIES ENVIRONMENT [==[${environment}]==])\n"
    "endforeach()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${environment_file}")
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

# The programs (the configuration program, the executive) are built into one folder, so that each
# finds the other beside itself.
set(VELMORA_PROGRAM_DIR "${CMAKE_BINARY_DIR}/bin")

# velmora_add_program(<name> SOURCES <files...> LIBS <targets...>)
function(velmora_add_program name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${VELMORA_PROGRAM_DIR}")
endfunction()

# velmora_add_qttest(<name> SOURCES <files...> LIBS <targets...>)
# One Qt Test program per call, registered as one CTest test, run with the same folders as the
# GoogleTest programs and Qt's offscreen platform.
function(velmora_add_qttest name)
  if(NOT VELMORA_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  find_package(Qt6 REQUIRED COMPONENTS Test)
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} velmora_testsupport Qt6::Test)
  add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}")
  velmora_test_environment(environment)
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${environment};QT_QPA_PLATFORM=offscreen")
endfunction()
