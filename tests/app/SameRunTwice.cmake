# The demo twice with the same seed and fresh data folders: the summaries (the menu's
# purchases, the match's progress lines, the results, the analytics counts) must be
# identical.
foreach(run a b)
  file(REMOVE_RECURSE ${DATA}-${run})
  execute_process(
    COMMAND ${BINARY} --demo --seed 7 --frames 3600 --log-level none --data-dir ${DATA}-${run}
    RESULT_VARIABLE status OUTPUT_VARIABLE out_${run})
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "demo run ${run} exited with ${status}")
  endif()
endforeach()
if(NOT out_a STREQUAL out_b)
  message(FATAL_ERROR "two runs with one seed differ:\n${out_a}\n---\n${out_b}")
endif()
if(NOT out_a MATCHES "=== Crush Derby demo match ===")
  message(FATAL_ERROR "no summary:\n${out_a}")
endif()
