# Runs the script example of the README exactly as it stands there, so the example
# keeps working (and keeps proving what it says).
file(READ ${README} text)
if(NOT text MATCHES "```\n(scene SA_Demo[^`]*)```")
  message(FATAL_ERROR "no script example found in ${README}")
endif()
file(WRITE ${WORK}/readme_example.txt "${CMAKE_MATCH_1}")
execute_process(
  COMMAND ${BINARY} --headless --log-level warning --data-dir ${WORK}/data --script ${WORK}/readme_example.txt
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the README's example failed (status ${status}):\n${out}\n${err}")
endif()
