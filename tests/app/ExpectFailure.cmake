# Runs a script that must fail: exit status 1 and a message naming its line.
execute_process(
  COMMAND ${BINARY} --headless --log-level none --data-dir ${DATA} --script ${SCRIPT}
  RESULT_VARIABLE status ERROR_VARIABLE err OUTPUT_VARIABLE out)
if(NOT status EQUAL 1)
  message(FATAL_ERROR "expected exit status 1, got ${status}\n${out}\n${err}")
endif()
if(NOT err MATCHES "failing_expect.txt:6: expect failed: file:count.txt is \"3\", wanted == \"4\"")
  message(FATAL_ERROR "the failure does not name the line and values:\n${err}")
endif()
