# Collects the C++ sources of the given folders (not recursing into platform/gui, which belongs
# to the app target). Files ending in _linux / _windows are taken only on their own system, so
# the logic carries no OS #ifdefs.
function(halvex_collect_sources out)
  set(result)
  foreach(dir IN LISTS ARGN)
    file(GLOB files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.h)
    list(APPEND result ${files})
  endforeach()
  if(WIN32)
    list(FILTER result EXCLUDE REGEX "_linux\\.(cpp|h)$")
  else()
    list(FILTER result EXCLUDE REGEX "_windows\\.(cpp|h)$")
  endif()
  set(${out} ${result} PARENT_SCOPE)
endfunction()
