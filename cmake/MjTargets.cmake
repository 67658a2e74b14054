# Helpers that keep every target's flags in one place.
function(mj_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(MJ_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# mj_library(NAME DEPS...): one static library per source folder, built from
# every .cpp in src/NAME; a folder that has no sources yet is an interface
# library so the dependency chain stays intact.
function(mj_library name)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp)
  if(sources)
    add_library(mj_${name} STATIC ${sources})
    target_include_directories(mj_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(mj_${name} PUBLIC ${ARGN})
    mj_warnings(mj_${name})
  else()
    add_library(mj_${name} INTERFACE)
    target_include_directories(mj_${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(mj_${name} INTERFACE ${ARGN})
  endif()
endfunction()

# mj_test_suite(NAME LIBS...): one test executable per tests/NAME folder.
function(mj_test_suite name)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name}_tests ${sources})
  target_link_libraries(${name}_tests PRIVATE ${ARGN} mj_test_support GTest::gtest GTest::gmock GTest::gtest_main)
  mj_warnings(${name}_tests)
  # ThreadSanitizer runs the software-drawn scenes several times slower.
  set(timeout 300)
  if(MJ_SANITIZE MATCHES "thread")
    set(timeout 900)
  endif()
  gtest_discover_tests(${name}_tests
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    PROPERTIES ENVIRONMENT "MJ_SOURCE_DIR=${PROJECT_SOURCE_DIR}" TIMEOUT ${timeout}
    DISCOVERY_TIMEOUT 60)
endfunction()
