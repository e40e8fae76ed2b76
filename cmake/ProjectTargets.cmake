# Helpers that give every library, tool and test of the project the same shape.

set(PLLOQUEN2_WARNINGS -Wall -Wextra)

# A sanitizer over the whole tree. PLLOQUEN2_SANITIZED tells the folders that
# add their own sanitized copies of a few targets to leave them out, since two
# sanitizer runtimes cannot share one executable.
if(PLLOQUEN2_SANITIZE_THREAD AND PLLOQUEN2_SANITIZE_ADDRESS)
  message(FATAL_ERROR "PLLOQUEN2_SANITIZE_THREAD and PLLOQUEN2_SANITIZE_ADDRESS cannot be combined")
endif()
if(PLLOQUEN2_SANITIZE_THREAD)
  add_compile_options(-fsanitize=thread -g)
  add_link_options(-fsanitize=thread)
endif()
if(PLLOQUEN2_SANITIZE_ADDRESS)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer -g)
  add_link_options(-fsanitize=address,undefined)
endif()
# A fuzz build instruments the whole tree, so that the libraries a fuzz
# target drives are checked, and guide the fuzzer, as much as its own file.
if(PLLOQUEN2_BUILD_FUZZERS)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "PLLOQUEN2_BUILD_FUZZERS needs clang (libFuzzer)")
  endif()
  if(PLLOQUEN2_SANITIZE_THREAD)
    message(FATAL_ERROR "PLLOQUEN2_BUILD_FUZZERS and PLLOQUEN2_SANITIZE_THREAD cannot be combined")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -g)
  add_link_options(-fsanitize=address,undefined)
endif()
if(PLLOQUEN2_SANITIZE_THREAD OR PLLOQUEN2_SANITIZE_ADDRESS OR PLLOQUEN2_BUILD_FUZZERS)
  set(PLLOQUEN2_SANITIZED ON)
else()
  set(PLLOQUEN2_SANITIZED OFF)
endif()

# plloquen2_add_library(<name> DIRECTORY <dir> [EXCLUDE <regex>] [DEPENDS <targets>...])
# Builds every .cpp below <dir> (recursively) into one static library. The
# include root of the engine is src/, of the application app/.
function(plloquen2_add_library name)
  cmake_parse_arguments(ARG "" "DIRECTORY;EXCLUDE" "DEPENDS;PRIVATE_DEPENDS" ${ARGN})
  if(NOT ARG_DIRECTORY)
    set(ARG_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}")
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${ARG_DIRECTORY}/*.cpp")
  if(ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${ARG_EXCLUDE}")
  endif()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_compile_options(${name} PRIVATE ${PLLOQUEN2_WARNINGS})
    target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}/src")
    target_link_libraries(${name} PUBLIC ${ARG_DEPENDS} PRIVATE ${ARG_PRIVATE_DEPENDS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${CMAKE_SOURCE_DIR}/src")
    target_link_libraries(${name} INTERFACE ${ARG_DEPENDS})
  endif()
endfunction()

# plloquen2_add_tests(PREFIX <prefix> LIBS <targets>... [LABELS <labels>...])
# Every *_test.cpp in the current folder becomes one GoogleTest executable
# named <prefix>_<file stem>, registered with CTest; every *_benchmark.cpp a
# Google Benchmark executable (built, not run by CTest).
function(plloquen2_add_tests)
  cmake_parse_arguments(ARG "" "PREFIX" "LIBS;LABELS;SOURCES" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp")
  foreach(test_source ${tests})
    get_filename_component(stem "${test_source}" NAME_WE)
    set(target "${ARG_PREFIX}_${stem}")
    add_executable(${target} "${test_source}" ${ARG_SOURCES})
    target_compile_options(${target} PRIVATE ${PLLOQUEN2_WARNINGS})
    target_include_directories(${target} PRIVATE "${CMAKE_SOURCE_DIR}/tests")
    target_link_libraries(${target} PRIVATE ${ARG_LIBS} plloquen2_test_support GTest::gtest GTest::gtest_main GTest::gmock)
    add_test(NAME ${target} COMMAND ${target})
    set_tests_properties(${target} PROPERTIES
      ENVIRONMENT "PLLOQUEN2_SOURCE_DIR=${CMAKE_SOURCE_DIR};PLLOQUEN2_BINARY_DIR=${CMAKE_BINARY_DIR}"
      TIMEOUT 900)
    if(ARG_LABELS)
      set_tests_properties(${target} PROPERTIES LABELS "${ARG_LABELS}")
    endif()
  endforeach()
  if(PLLOQUEN2_BUILD_BENCHMARKS)
    file(GLOB benches CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*_benchmark.cpp")
    foreach(bench_source ${benches})
      get_filename_component(stem "${bench_source}" NAME_WE)
      set(target "${ARG_PREFIX}_${stem}")
      add_executable(${target} "${bench_source}" ${ARG_SOURCES})
      target_include_directories(${target} PRIVATE "${CMAKE_SOURCE_DIR}/tests")
      target_link_libraries(${target} PRIVATE ${ARG_LIBS} plloquen2_test_support benchmark::benchmark benchmark::benchmark_main)
    endforeach()
  endif()
endfunction()

# plloquen2_add_tsan_test(<name> SOURCES <files>... [LIBS <targets>...]
#                         [TSAN_OPTIONS <options>] [TIMEOUT <seconds>])
# A test built once more under ThreadSanitizer: the given sources (the test
# and the code whose threads it checks) are compiled with -fsanitize=thread,
# the libraries they link are not. Left out of a tree-wide sanitizer build,
# since two sanitizer runtimes cannot share one executable.
function(plloquen2_add_tsan_test name)
  cmake_parse_arguments(ARG "" "TSAN_OPTIONS;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(PLLOQUEN2_SANITIZED)
    return()
  endif()
  if(NOT ARG_TSAN_OPTIONS)
    set(ARG_TSAN_OPTIONS "halt_on_error=1")
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${PLLOQUEN2_WARNINGS} -fsanitize=thread -g -O1)
  target_link_options(${name} PRIVATE -fsanitize=thread)
  target_include_directories(${name} PRIVATE "${CMAKE_SOURCE_DIR}/src" "${CMAKE_SOURCE_DIR}/tests")
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main Threads::Threads)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "TSAN_OPTIONS=${ARG_TSAN_OPTIONS};PLLOQUEN2_SOURCE_DIR=${CMAKE_SOURCE_DIR};PLLOQUEN2_BINARY_DIR=${CMAKE_BINARY_DIR}"
    TIMEOUT ${ARG_TIMEOUT})
endfunction()

# Adds the subfolders that exist, in the order given.
# Adds every folder below the current one that has a CMakeLists.txt, in name
# order (for families of folders that name their own dependencies).
macro(plloquen2_add_every_subdirectory)
  file(GLOB _plloquen2_folders LIST_DIRECTORIES true CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*")
  list(SORT _plloquen2_folders)
  foreach(_plloquen2_folder ${_plloquen2_folders})
    if(IS_DIRECTORY "${_plloquen2_folder}" AND EXISTS "${_plloquen2_folder}/CMakeLists.txt")
      add_subdirectory("${_plloquen2_folder}")
    endif()
  endforeach()
endmacro()

macro(plloquen2_add_subdirectories)
  foreach(dir ${ARGN})
    if(EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt")
      add_subdirectory(${dir})
    endif()
  endforeach()
endmacro()
