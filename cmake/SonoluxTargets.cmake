# Shared target settings: warnings and the include root.

function(sonolux_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
endfunction()

# sonolux_add_library(name [WIDGETS] SOURCES ... LIBS ...)
function(sonolux_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  sonolux_target_defaults(${name})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
endfunction()

# sonolux_add_test(name SOURCES ... LIBS ... [LABELS ...] [NEEDS_X11] [TIMEOUT s]
#                  [RESOURCE_LOCK name])
# Each test program links the GoogleTest main of tests/support, which gives
# every run its own throw-away configuration and data folders, the null audio
# sink, and the offscreen platform unless the program needs a real X server.
# Tests that share a RESOURCE_LOCK never run at the same time (the x11 tests
# that read the screen's pixels, or cover the screen, take "x11-screen").
function(sonolux_add_test name)
  cmake_parse_arguments(ARG "NEEDS_X11" "TIMEOUT;RESOURCE_LOCK" "SOURCES;LIBS;LABELS" ${ARGN})
  if(ARG_NEEDS_X11)
    set(needs_x11 true)
    # Discovered tests take only the first label of a list (the properties
    # reach them flattened), and the runs that need a display select on it.
    list(PREPEND ARG_LABELS x11)
  else()
    set(needs_x11 false)
  endif()
  set(display_unit "${CMAKE_CURRENT_BINARY_DIR}/${name}_display.cpp")
  file(CONFIGURE OUTPUT "${display_unit}" CONTENT
       "namespace sonolux::test { extern const bool kNeedsX11 = ${needs_x11}; }\n")
  add_executable(${name} ${ARG_SOURCES} "${display_unit}")
  sonolux_target_defaults(${name})
  target_link_libraries(${name} PRIVATE sonolux_test_main ${ARG_LIBS})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  set(properties TIMEOUT ${ARG_TIMEOUT})
  if(ARG_RESOURCE_LOCK)
    list(APPEND properties RESOURCE_LOCK ${ARG_RESOURCE_LOCK})
  endif()
  if(ARG_LABELS)
    list(GET ARG_LABELS 0 label)
    list(APPEND properties LABELS ${label})
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ${properties})
endfunction()

# Adds every sub-folder of the current folder that has a CMakeLists.txt, in
# name order, except those named after EXCEPT: a new component joins the build
# by being there.
function(sonolux_add_subfolders)
  cmake_parse_arguments(ARG "" "" "EXCEPT" ${ARGN})
  file(GLOB children LIST_DIRECTORIES true CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*")
  list(SORT children)
  foreach(child IN LISTS children)
    get_filename_component(leaf "${child}" NAME)
    if(IS_DIRECTORY "${child}" AND EXISTS "${child}/CMakeLists.txt" AND NOT leaf IN_LIST ARG_EXCEPT)
      add_subdirectory("${child}")
    endif()
  endforeach()
endfunction()
