# A run recorded by one face of the game replays into the same final state. RECORD is
# the recording run's command line (the window under xvfb-run, or headless), given
# --record FILE and --dump; PLAY the replaying one (default: BINARY --headless), given
# --replay FILE and --dump. The two dumps (every car's level, experience and position,
# gold, kills, the save) must be identical.
file(REMOVE_RECURSE ${DATA})
file(MAKE_DIRECTORY ${DATA})
separate_arguments(record UNIX_COMMAND "${RECORD}")
execute_process(
  COMMAND ${record} --record ${DATA}/run.cdr --dump --log-level none --data-dir ${DATA}/recorded
  RESULT_VARIABLE status OUTPUT_VARIABLE recorded ERROR_VARIABLE errors)
if(status EQUAL 77)
  message(STATUS "no display: skipped")
  return()
endif()
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the recorded run exited with ${status}:\n${recorded}\n${errors}")
endif()
if(NOT DEFINED PLAY)
  set(PLAY "${BINARY} --headless")
endif()
separate_arguments(play UNIX_COMMAND "${PLAY}")
execute_process(
  COMMAND ${play} --replay ${DATA}/run.cdr --dump --log-level none --data-dir ${DATA}/replayed
  RESULT_VARIABLE status OUTPUT_VARIABLE replayed ERROR_VARIABLE errors)
if(status EQUAL 77)
  message(STATUS "no display: skipped")
  return()
endif()
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the replay exited with ${status}:\n${replayed}\n${errors}")
endif()
# The dump is the JSON object at the end of each output.
foreach(run recorded replayed)
  set(${run} "\n${${run}}")
  string(FIND "${${run}}" "\n{\n" at REVERSE)
  if(at LESS 0)
    message(FATAL_ERROR "no final state in the ${run} run's output:\n${${run}}")
  endif()
  string(SUBSTRING "${${run}}" ${at} -1 ${run}_state)
endforeach()
if(NOT recorded_state STREQUAL replayed_state)
  message(FATAL_ERROR "the replay ends elsewhere:\n${recorded_state}\n---\n${replayed_state}")
endif()
if(NOT recorded_state MATCHES "\"save\": \"[|]")
  message(FATAL_ERROR "the final state has no save:\n${recorded_state}")
endif()
file(SIZE ${DATA}/run.cdr bytes)
message(STATUS "the replay holds ${bytes} bytes")
