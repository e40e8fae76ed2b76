# Finds every dependency the project needs. A missing one stops the configure
# step with a message that names the setup script, which installs them all.

set(PLLOQUEN2_SETUP_HINT "Run scripts/setup.sh (as root or through sudo) to install the project's dependencies.")

macro(plloquen2_require found what)
  if(NOT ${found})
    message(FATAL_ERROR "${what} was not found. ${PLLOQUEN2_SETUP_HINT}")
  endif()
endmacro()

find_package(PkgConfig)
plloquen2_require(PKG_CONFIG_FOUND "pkg-config")

find_package(Threads REQUIRED)

# Boost 1.81 (Debian's default 1.74 lacks json and url; the two must never mix).
find_package(Boost 1.81.0 EXACT QUIET CONFIG COMPONENTS system json url)
plloquen2_require(Boost_FOUND "Boost 1.81 with system, json and url")

pkg_check_modules(SODIUM QUIET IMPORTED_TARGET libsodium)
plloquen2_require(SODIUM_FOUND "libsodium")

pkg_check_modules(SPEEXDSP QUIET IMPORTED_TARGET speexdsp)
plloquen2_require(SPEEXDSP_FOUND "speexdsp")

find_path(SPTK_INCLUDE_DIR SPTK.h)
find_library(SPTK_LIBRARY NAMES libSPTK.a SPTK)
if(SPTK_INCLUDE_DIR AND SPTK_LIBRARY)
  add_library(sptk STATIC IMPORTED GLOBAL)
  set_target_properties(sptk PROPERTIES
    IMPORTED_LOCATION "${SPTK_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${SPTK_INCLUDE_DIR}")
  set(SPTK_FOUND TRUE)
endif()
plloquen2_require(SPTK_FOUND "SPTK 3.9 (SPTK.h, libSPTK.a)")

# onnxruntime 1.20.1: the shared library that scripts/setup.sh extracts into .deps.
set(ONNXRUNTIME_LIBRARY_DIR "${CMAKE_SOURCE_DIR}/.deps/onnxruntime/lib" CACHE PATH "Folder holding libonnxruntime.so.1.20.1")
set(ONNXRUNTIME_LIBRARY "${ONNXRUNTIME_LIBRARY_DIR}/libonnxruntime.so.1.20.1")
if(EXISTS "${ONNXRUNTIME_LIBRARY}")
  add_library(onnxruntime SHARED IMPORTED GLOBAL)
  set_target_properties(onnxruntime PROPERTIES
    IMPORTED_LOCATION "${ONNXRUNTIME_LIBRARY}"
    IMPORTED_SONAME "libonnxruntime.so.1")
  set(ONNXRUNTIME_FOUND TRUE)
endif()
plloquen2_require(ONNXRUNTIME_FOUND "onnxruntime 1.20.1 (${ONNXRUNTIME_LIBRARY})")

if(PLLOQUEN2_BUILD_TESTS)
  find_package(GTest CONFIG QUIET)
  if(NOT GTest_FOUND)
    find_package(GTest QUIET)
  endif()
  plloquen2_require(GTest_FOUND "GoogleTest")
  find_package(Python3 COMPONENTS Interpreter QUIET)
  plloquen2_require(Python3_FOUND "python3")
endif()

if(PLLOQUEN2_BUILD_BENCHMARKS)
  find_package(benchmark CONFIG QUIET)
  plloquen2_require(benchmark_FOUND "Google Benchmark")
endif()

if(PLLOQUEN2_BUILD_APP)
  find_package(JUCE CONFIG QUIET)
  plloquen2_require(JUCE_FOUND "JUCE 7 (juce-modules-source, juce-tools)")
  pkg_check_modules(JUCE_CODECS QUIET IMPORTED_TARGET
    libpng libjpeg flac vorbis vorbisfile vorbisenc ogg zlib)
  plloquen2_require(JUCE_CODECS_FOUND "the image and audio codec libraries JUCE links (libpng, libjpeg, flac, vorbis, ogg, zlib)")
  # JUCE's URL streams go through libcurl (JUCE_USE_CURL).
  pkg_check_modules(CURL QUIET IMPORTED_TARGET libcurl)
  plloquen2_require(CURL_FOUND "libcurl (libcurl4-openssl-dev)")
endif()
