# One static library per layer of folders, and a link check for each: a small program that
# links every object of the layer (whole archive) against the layers the library names and
# nothing else, so that a call into a layer above fails to link. The include check
# (CheckLayers.cmake, run as a test) stays as the second guard.

# strovia_layer(<target> DIRS <folder>... [RECURSE] [EXCLUDE <regex>] LINKS <target>...)
function(strovia_layer name)
  cmake_parse_arguments(L "RECURSE" "EXCLUDE" "DIRS;LINKS" ${ARGN})
  set(globs "")
  foreach(d ${L_DIRS})
    list(APPEND globs ${CMAKE_SOURCE_DIR}/${d}/*.cpp ${CMAKE_SOURCE_DIR}/${d}/*.h)
  endforeach()
  if(L_RECURSE)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${globs})
  else()
    file(GLOB sources CONFIGURE_DEPENDS ${globs})
  endif()
  if(L_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${L_EXCLUDE}")
  endif()
  # Where the systems' forms differ, platform/ holds one file per system.
  if(WIN32)
    list(FILTER sources EXCLUDE REGEX "/platform/[^/]*Posix\\.cpp$")
  else()
    list(FILTER sources EXCLUDE REGEX "/platform/[^/]*Win\\.cpp$")
  endif()
  add_library(${name} STATIC ${sources})
  target_link_libraries(${name} PUBLIC strovia_options ${L_LINKS})
  add_executable(${name}_linkcheck ${CMAKE_SOURCE_DIR}/cmake/LinkCheck.cpp)
  target_link_libraries(${name}_linkcheck PRIVATE strovia_options
    "$<LINK_LIBRARY:WHOLE_ARCHIVE,${name}>")
  set_target_properties(${name}_linkcheck PROPERTIES RUNTIME_OUTPUT_DIRECTORY
    ${CMAKE_BINARY_DIR}/linkcheck)
endfunction()

# The feature folders: every top folder with a core/ folder of GUI-free work.
function(strovia_feature_folders out)
  file(GLOB dirs LIST_DIRECTORIES true RELATIVE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/*/core)
  set(result "")
  foreach(d ${dirs})
    if(IS_DIRECTORY ${CMAKE_SOURCE_DIR}/${d})
      get_filename_component(f ${d} DIRECTORY)
      list(APPEND result ${f})
    endif()
  endforeach()
  list(SORT result)
  set(${out} ${result} PARENT_SCOPE)
endfunction()
