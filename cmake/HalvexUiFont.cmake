# The interface's CJK face: Regular and Bold of the system's Noto Sans CJK SC, cut to the
# characters of the program's own texts (scripts/ui_font_subset.py) and compiled into the target
# as the Qt resources ":/fonts/HalvexSansCJKSC-Regular.otf" and "...-Bold.otf". The character
# list is taken again whenever a source changes; the faces are cut again only when it changed.
function(halvex_add_ui_font target)
  set(sources ${ARGN})
  find_program(HALVEX_SYSTEM_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
  find_program(HALVEX_PATH_PYTHON python3)
  # fontTools comes from Debian's fonttools, which only the system's interpreter imports.
  if(NOT HALVEX_FONTTOOLS_PYTHON)
    foreach(python IN ITEMS ${HALVEX_PATH_PYTHON} ${HALVEX_SYSTEM_PYTHON})
      execute_process(COMMAND ${python} -c "import fontTools.subset" RESULT_VARIABLE missing
                      OUTPUT_QUIET ERROR_QUIET)
      if(missing EQUAL 0)
        set(HALVEX_FONTTOOLS_PYTHON ${python} CACHE FILEPATH "A Python 3 that imports fontTools")
        break()
      endif()
    endforeach()
  endif()
  if(NOT HALVEX_FONTTOOLS_PYTHON)
    message(FATAL_ERROR "No Python 3 with fontTools: install the Debian package fonttools (scripts/install-deps)")
  endif()

  set(out ${CMAKE_BINARY_DIR}/ui_font)
  file(MAKE_DIRECTORY ${out})
  set(script ${CMAKE_SOURCE_DIR}/scripts/ui_font_subset.py)
  set(chars ${out}/ui_chars.txt)
  # The list of sources is long: hand it over in a file.
  string(REPLACE ";" "\n" source_lines "${sources}")
  file(WRITE ${out}/sources.txt.in "${source_lines}\n")
  configure_file(${out}/sources.txt.in ${out}/sources.txt COPYONLY)
  add_custom_command(
    OUTPUT ${chars}
    COMMAND ${HALVEX_FONTTOOLS_PYTHON} ${script} chars ${chars} @${out}/sources.txt
    DEPENDS ${script} ${sources} ${out}/sources.txt
    COMMENT "Characters of the interface's texts"
    VERBATIM)

  set(faces)
  foreach(style Regular Bold)
    find_file(HALVEX_NOTO_CJK_${style} NotoSansCJK-${style}.ttc
              PATHS /usr/share/fonts/opentype/noto /usr/share/fonts/noto-cjk /usr/share/fonts
              PATH_SUFFIXES opentype/noto REQUIRED)
    set(face ${out}/HalvexSansCJKSC-${style}.otf)
    add_custom_command(
      OUTPUT ${face}
      COMMAND ${HALVEX_FONTTOOLS_PYTHON} ${script} subset ${chars} ${HALVEX_NOTO_CJK_${style}} ${face}
      DEPENDS ${script} ${chars} ${HALVEX_NOTO_CJK_${style}}
      COMMENT "Interface face ${style}: the characters of the texts, cut from Noto Sans CJK SC"
      VERBATIM)
    list(APPEND faces ${face})
  endforeach()
  # Stored as they are, so the face is used from the module's pages without a copy.
  qt_add_resources(${target} halvex_ui_font PREFIX /fonts BASE ${out} FILES ${faces}
                   OPTIONS -compress-algo none)
endfunction()
