# Applies ZELMO_SANITIZE to every target of the build.
#
# The flags go on globally (this file is included before any target), so the
# core archive, the tests, cube_demo and _zelmo are all instrumented alike: a
# fault in the core must be caught whichever program reaches it, and mixing
# instrumented and plain objects of our own only hides reports.
#
#   ""         no sanitizer
#   "address"  ASan + UBSan; any UB report is fatal, frame pointers kept so
#              the stacks in a report are whole
#   "thread"   TSan
#
# ZELMO_BUILD_FUZZER adds libFuzzer's coverage instrumentation on top and
# implies "address" when nothing else is chosen: a fuzzer without ASan/UBSan
# finds only crashes, not the quiet out-of-bounds reads we are after.

set_property(CACHE ZELMO_SANITIZE PROPERTY STRINGS "" address thread)

set(zelmo_sanitize "${ZELMO_SANITIZE}")

if(ZELMO_BUILD_FUZZER)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR
      "ZELMO_BUILD_FUZZER needs clang (libFuzzer ships with it), but the C++ "
      "compiler is ${CMAKE_CXX_COMPILER_ID} (${CMAKE_CXX_COMPILER}). Configure "
      "a fresh build folder with CC=clang CXX=clang++.")
  endif()
  if(zelmo_sanitize STREQUAL "")
    set(zelmo_sanitize address)
  elseif(NOT zelmo_sanitize STREQUAL "address")
    message(FATAL_ERROR
      "ZELMO_BUILD_FUZZER runs under ASan/UBSan; it cannot be combined with "
      "ZELMO_SANITIZE=${ZELMO_SANITIZE}.")
  endif()
endif()

if(zelmo_sanitize STREQUAL "")
  # Plain build.
elseif(zelmo_sanitize STREQUAL "address")
  set(zelmo_sanitizer_flags
    -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
elseif(zelmo_sanitize STREQUAL "thread")
  set(zelmo_sanitizer_flags -fsanitize=thread -fno-omit-frame-pointer)
else()
  message(FATAL_ERROR
    "ZELMO_SANITIZE='${ZELMO_SANITIZE}' is not supported: use \"\" (none), "
    "\"address\" (ASan + UBSan) or \"thread\" (TSan).")
endif()

if(zelmo_sanitizer_flags)
  list(JOIN zelmo_sanitizer_flags " " zelmo_flags_text)
  message(STATUS "zelmo: sanitizers on: ${zelmo_flags_text}")
  add_compile_options(${zelmo_sanitizer_flags})
  add_link_options(${zelmo_sanitizer_flags})
endif()

if(ZELMO_BUILD_FUZZER)
  # Coverage feedback for all our code; only the fuzz target itself links
  # libFuzzer's main (-fsanitize=fuzzer, in tests/fuzz).
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
