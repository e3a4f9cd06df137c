# A run recorded by one face of the game replays into the same final state. RECORD is
# the recording run's command line (the window under xvfb-run, or headless), given
# --record FILE and --dump; PLAY the replaying one (default: BINARY --headless), given
# --replay FILE and --dump. The two dumps (every car's level, experience and position,
# gold, kills, the save) must be identical.
file(REMOVE_RECURSE ${DATA})
file(MAKE_DIRECTORY ${DATA})
# Runs `command_line` with the further arguments, its standard output into `out`. A
# run with no display (77) skips the whole test (a macro, so its return() ends the
# script), any other failure fails it.
macro(run_face what command_line out)
  separate_arguments(command UNIX_COMMAND "${command_line}")
  execute_process(COMMAND ${command} ${ARGN}
    RESULT_VARIABLE status OUTPUT_VARIABLE ${out} ERROR_VARIABLE errors)
  if(status EQUAL 77)
    message(STATUS "no display: skipped")
    return()
  endif()
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${what} exited with ${status}:\n${${out}}\n${errors}")
  endif()
endmacro()

run_face("the recorded run" "${RECORD}" recorded
  --record ${DATA}/run.cdr --dump --log-level none --data-dir ${DATA}/recorded)
if(NOT DEFINED PLAY)
  set(PLAY "${BINARY} --headless")
endif()
run_face("the replay" "${PLAY}" replayed
  --replay ${DATA}/run.cdr --dump --log-level none --data-dir ${DATA}/replayed)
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
