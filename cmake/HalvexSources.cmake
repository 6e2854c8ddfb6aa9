# Collects the C++ sources of the given folders: halvex_collect_sources does not recurse,
# halvex_collect_sources_recursive takes the UI kit and the screen folders with their
# subfolders. Files ending in _linux / _windows are taken only on their own system, so the
# logic carries no OS #ifdefs.
function(halvex_collect_sources_in out glob)
  set(result)
  foreach(dir IN LISTS ARGN)
    file(${glob} files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.h)
    list(APPEND result ${files})
  endforeach()
  if(WIN32)
    list(FILTER result EXCLUDE REGEX "_linux\\.(cpp|h)$")
  else()
    list(FILTER result EXCLUDE REGEX "_windows\\.(cpp|h)$")
  endif()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

function(halvex_collect_sources out)
  halvex_collect_sources_in(result GLOB ${ARGN})
  set(${out} ${result} PARENT_SCOPE)
endfunction()

function(halvex_collect_sources_recursive out)
  halvex_collect_sources_in(result GLOB_RECURSE ${ARGN})
  set(${out} ${result} PARENT_SCOPE)
endfunction()
