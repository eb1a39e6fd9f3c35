# Instrumented builds. Both options instrument every target of the build, so
# that a fault in our libraries is caught wherever a test or a fuzzer reaches
# it; the outside libraries (Qt, FFmpeg...) stay as Debian ships them.

# Any report is a failure: an UndefinedBehaviorSanitizer finding stops the
# program instead of printing a line a passing test would hide.
set(SONOLUX_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all
    -fno-omit-frame-pointer)

if(SONOLUX_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang" OR NOT CMAKE_C_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "SONOLUX_FUZZ needs clang for libFuzzer: configure with "
                        "-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ "
                        "(scripts/run-fuzzers.sh does)")
  endif()
  # The libraries get coverage instrumentation only; the fuzzer's own main()
  # is linked into the fuzz targets alone (fuzz/CMakeLists.txt).
  add_compile_options(${SONOLUX_SANITIZER_FLAGS} -fsanitize=fuzzer-no-link)
  add_link_options(${SONOLUX_SANITIZER_FLAGS})
elseif(SONOLUX_SANITIZE)
  add_compile_options(${SONOLUX_SANITIZER_FLAGS})
  add_link_options(${SONOLUX_SANITIZER_FLAGS})
endif()
