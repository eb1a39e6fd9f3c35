# Shared target settings: warnings, include root, definitions.

function(sonolux_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  target_compile_definitions(${target} PRIVATE
    SONOLUX_SOURCE_DATA_DIR="${PROJECT_SOURCE_DIR}/resources/data"
    SONOLUX_INSTALL_DATA_DIR="${SONOLUX_INSTALL_DATA_DIR}")
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
endfunction()

# sonolux_add_library(name [WIDGETS] SOURCES ... LIBS ...)
function(sonolux_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  sonolux_target_defaults(${name})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
endfunction()

# sonolux_add_test(name SOURCES ... LIBS ... [LABELS ...] [NEEDS_X11])
# Each test program links the GoogleTest main of tests/support, which gives
# every run its own throw-away configuration and data folders.
function(sonolux_add_test name)
  cmake_parse_arguments(ARG "NEEDS_X11" "TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  sonolux_target_defaults(${name})
  target_link_libraries(${name} PRIVATE sonolux_test_main ${ARG_LIBS})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  set(env "SDL_AUDIODRIVER=dummy;SONOLUX_AUDIO_SINK=null")
  if(ARG_NEEDS_X11)
    list(APPEND ARG_LABELS x11)
  else()
    list(APPEND env "QT_QPA_PLATFORM=offscreen")
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT ${ARG_TIMEOUT} LABELS "${ARG_LABELS}" ENVIRONMENT "${env}")
endfunction()
