# avicle_library(NAME DIR [DEPS ...]): a static library of every source in DIR.
function(avicle_library name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${dir}/*.cpp")
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}/src")
  if(ARGN)
    target_link_libraries(${name} PUBLIC ${ARGN})
  endif()
endfunction()

# avicle_test_suite(NAME DIR LABEL [DEPS ...]): one GoogleTest executable of every source in DIR.
function(avicle_test_suite name dir label)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${dir}/*.cpp")
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name}
    WORKING_DIRECTORY "${CMAKE_SOURCE_DIR}"
    PROPERTIES LABELS ${label}
    DISCOVERY_TIMEOUT 60)
endfunction()

# avicle_benchmark(NAME SOURCE [DEPS ...])
function(avicle_benchmark name source)
  add_executable(${name} "${CMAKE_SOURCE_DIR}/${source}")
  target_link_libraries(${name} PRIVATE ${ARGN} benchmark::benchmark benchmark::benchmark_main)
endfunction()

# Every source reads the same standard library and glm headers (and every test GoogleTest's)
# before a line of its own: they are parsed once, into two precompiled headers that every
# library, executable and test suite of the project reuses. Our own headers stay out of them,
# so a missing include of ours still fails the build.
function(_avicle_targets_below dir out)
  get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    _avicle_targets_below("${sub}" more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(avicle_precompile_headers)
  set(common <algorithm> <array> <cmath> <cstdint> <deque> <functional> <map> <optional> <set>
             <unordered_map> <utility> <variant> <vector> <glm/glm.hpp> <glm/gtc/quaternion.hpp>)
  set(text <cstdlib> <cstring> <filesystem> <memory> <sstream> <string> <string_view>)
  set(tests <gtest/gtest.h>)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC 12 inlines std::string's copies differently when the string comes from a precompiled
    # header, and then warns falsely of copies out of bounds where code joins strings: the
    # headers that bring std::string in (GoogleTest's among them) are read from the source.
    set(text "")
    set(tests "")
  endif()
  list(APPEND common ${text})
  set(source "${CMAKE_BINARY_DIR}/generated/pch/empty.cpp")
  file(WRITE "${source}" "")
  # The hosts are compiled as the targets that reuse them are: glm in the engine's conventions.
  add_library(avicle_pch OBJECT "${source}")
  target_compile_definitions(avicle_pch PRIVATE GLM_FORCE_XYZW_ONLY)
  target_precompile_headers(avicle_pch PRIVATE ${common})
  if(TARGET GTest::gtest)
    add_library(avicle_pch_tests OBJECT "${source}")
    target_compile_definitions(avicle_pch_tests PRIVATE GLM_FORCE_XYZW_ONLY)
    target_link_libraries(avicle_pch_tests PRIVATE GTest::gtest)
    target_precompile_headers(avicle_pch_tests PRIVATE ${common} ${tests})
  endif()

  _avicle_targets_below("${CMAKE_SOURCE_DIR}" targets)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|EXECUTABLE)$" OR target MATCHES "^avicle_pch")
      continue()
    endif()
    get_target_property(links ${target} LINK_LIBRARIES)
    if(links MATCHES "PkgConfig::[A-Z_]*SDL2")
      # SDL's flags define _REENTRANT, which a shared header must have been compiled with too.
      if("GTest::gtest" IN_LIST links)
        target_precompile_headers(${target} PRIVATE ${common} ${tests})
      else()
        target_precompile_headers(${target} PRIVATE ${common})
      endif()
    elseif(TARGET avicle_pch_tests AND "GTest::gtest" IN_LIST links)
      target_precompile_headers(${target} REUSE_FROM avicle_pch_tests)
    else()
      target_precompile_headers(${target} REUSE_FROM avicle_pch)
    endif()
  endforeach()
endfunction()
