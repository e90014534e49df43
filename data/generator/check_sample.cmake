# Regenerates the bundled generated supplier and compares it file by file with the data root.
# Variables: GENERATOR, OUT, REFERENCE (the data root), NAME, ARGS (a list).
file(REMOVE_RECURSE "${OUT}")
execute_process(COMMAND "${GENERATOR}" --root "${OUT}" --name "${NAME}" ${ARGS}
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "kvx4-gen-supplier failed with ${rc}")
endif()
# same for a second run: the output depends only on the seed and the counts
execute_process(COMMAND "${GENERATOR}" --root "${OUT}/again" --name "${NAME}" ${ARGS}
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "kvx4-gen-supplier failed with ${rc} on the second run")
endif()
string(REPLACE ";" " " args_text "${ARGS}")
set(files classification.json soldering.json
    dprs/Component.json dprs/Fiducial.json dprs/Restrictions.json dprs/Testpoint.json
    dprs/Holes.json dprs/Ignore.json dprs/Label.json)
foreach(f IN LISTS files)
  set(generated "${OUT}/suppliers/${NAME}/${f}")
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${generated}" "${OUT}/again/suppliers/${NAME}/${f}"
                  RESULT_VARIABLE differ)
  if(NOT differ EQUAL 0)
    message(FATAL_ERROR "two runs with the same seed differ in ${f}")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${generated}" "${REFERENCE}/suppliers/${NAME}/${f}"
                  RESULT_VARIABLE differ)
  if(NOT differ EQUAL 0)
    message(FATAL_ERROR "data/suppliers/${NAME}/${f} is not the generator's output for ${args_text}; "
                        "regenerate it (see data/README.md)")
  endif()
endforeach()
# refused names leave nothing behind
foreach(bad "" "." ".." "a/b" "a\\b")
  execute_process(COMMAND "${GENERATOR}" --root "${OUT}/bad" --name "${bad}"
                  RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
  if(rc EQUAL 0)
    message(FATAL_ERROR "supplier name \"${bad}\" was accepted")
  endif()
endforeach()
if(EXISTS "${OUT}/bad")
  message(FATAL_ERROR "a refused supplier name created ${OUT}/bad")
endif()
