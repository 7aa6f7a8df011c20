# Shared compile settings and the one way to declare a layer of the program.

add_library(lorimend_options INTERFACE)
target_compile_options(lorimend_options INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Wcast-align
  -Woverloaded-virtual -Wnull-dereference -Wimplicit-fallthrough -Wno-unused-parameter
  -Wno-gnu-zero-variadic-macro-arguments -Wno-nested-anon-types -Wno-gnu-anonymous-struct)
if(LORIMEND_WERROR)
  target_compile_options(lorimend_options INTERFACE -Werror)
endif()
if(LORIMEND_SANITIZE)
  target_compile_options(lorimend_options INTERFACE -fsanitize=address,undefined -fno-sanitize-recover=undefined
    -fno-omit-frame-pointer)
  target_link_options(lorimend_options INTERFACE -fsanitize=address,undefined)
endif()
if(LORIMEND_FUZZ)
  # Coverage for the fuzzer in every library; only the fuzz programs link its driver.
  target_compile_options(lorimend_options INTERFACE -fsanitize=fuzzer-no-link)
endif()
if(LORIMEND_TSAN)
  target_compile_options(lorimend_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(lorimend_options INTERFACE -fsanitize=thread)
endif()
target_compile_definitions(lorimend_options INTERFACE GLM_FORCE_XYZW_ONLY GLM_ENABLE_EXPERIMENTAL)
target_link_options(lorimend_options INTERFACE -fuse-ld=lld)

# lorimend_layer(NAME DIR DEPS...): one library from every source below src/DIR.
function(lorimend_layer name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/src/${dir}/*.cpp ${PROJECT_SOURCE_DIR}/src/${dir}/*.h)
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC lorimend_options ${ARGN})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE lorimend_options ${ARGN})
  endif()
endfunction()

# lorimend_tests(NAME DIR DEPS...): one GoogleTest program from every source below tests/DIR.
function(lorimend_tests name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${dir}/*.cpp
    ${PROJECT_SOURCE_DIR}/tests/${dir}/*.h)
  if(NOT sources)
    return()
  endif()
  file(GLOB support CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/support/*.cpp)
  add_executable(${name} ${sources} ${support})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PRIVATE lorimend_options GTest::gtest GTest::gmock GTest::gtest_main lorimend_testing ${ARGN})
  # Test discovery writes each list item of a property as an argument of its own, so ENVIRONMENT would keep only
  # its first variable; the tests start through `cmake -E env` instead.
  set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR
    "${CMAKE_COMMAND};-E;env;SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy;ALSOFT_DRIVERS=null;LORIMEND_ASSETS=${PROJECT_SOURCE_DIR}/assets;LORIMEND_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
endfunction()

include(GoogleTest)
