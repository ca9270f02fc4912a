# Helpers that keep each folder's CMakeLists short. Sources are globbed per folder (CONFIGURE_DEPENDS), so
# adding a file to an area needs no edit here.

# brimful_library(NAME DIR [DEPS ...]): a static library from every .cpp in DIR. A folder with headers
# only (or none written yet) gives an interface library, so the build goes on.
function(brimful_library name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT srcs)
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    if(ARGN)
      target_link_libraries(${name} INTERFACE ${ARGN})
    endif()
    return()
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  if(ARGN)
    target_link_libraries(${name} PUBLIC ${ARGN})
  endif()
endfunction()

# brimful_test(NAME DIR [DEPS ...]): one GoogleTest program from every .cpp in DIR, registered with CTest.
function(brimful_test name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE BRIMFUL_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  # Tests never write into the player's own data folder: anything saved without a folder of its own
  # lands in the build tree.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT
    "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;BRIMFUL_HEADLESS=1;BRIMFUL_DATA_DIR=${CMAKE_BINARY_DIR}/test-data")
endfunction()

# brimful_bench(NAME SOURCE [DEPS ...]): one Google Benchmark program.
function(brimful_bench name src)
  add_executable(${name} ${src})
  target_link_libraries(${name} PRIVATE ${ARGN} benchmark::benchmark)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
endfunction()
