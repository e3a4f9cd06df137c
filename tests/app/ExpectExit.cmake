# Runs the game with ARGS (separated by "|") and checks how it ends: exit status EXPECT, the
# output (standard output and error together) matching MATCH when given and never
# matching REFUSE when given. UNSET names environment variables to drop first, SETENV
# gives NAME=VALUE pairs to set. An argument "<empty>" is passed as an empty one (a
# CMake list cannot carry it). FRESH names a folder emptied first (a data folder the
# run must find as a new player's, whatever an earlier run left in it).
if(DEFINED FRESH)
  file(REMOVE_RECURSE "${FRESH}")
endif()
string(REPLACE "|" ";" UNSET "${UNSET}")
string(REPLACE "|" ";" SETENV "${SETENV}")
foreach(var ${UNSET})
  unset(ENV{${var}})
endforeach()
foreach(pair ${SETENV})
  string(REGEX MATCH "^[^=]+" var "${pair}")
  string(REGEX REPLACE "^[^=]+=" "" value "${pair}")
  set(ENV{${var}} "${value}")
endforeach()
string(REPLACE "|" ";" ARGS "${ARGS}")
list(FIND ARGS "<empty>" empty_at)
if(empty_at EQUAL -1)
  execute_process(
    COMMAND ${BINARY} ${ARGS}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
else()
  list(SUBLIST ARGS 0 ${empty_at} before)
  list(SUBLIST ARGS ${empty_at} -1 after)
  list(POP_FRONT after)
  execute_process(
    COMMAND ${BINARY} ${before} "" ${after}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
endif()
set(all "${out}${err}")
if(NOT status STREQUAL "${EXPECT}")
  message(FATAL_ERROR "crush-derby ${ARGS}: expected exit status ${EXPECT}, got ${status}\n${all}")
endif()
if(DEFINED MATCH AND NOT all MATCHES "${MATCH}")
  message(FATAL_ERROR "crush-derby ${ARGS}: the output does not say \"${MATCH}\":\n${all}")
endif()
if(DEFINED REFUSE AND all MATCHES "${REFUSE}")
  message(FATAL_ERROR "crush-derby ${ARGS}: the output has \"${REFUSE}\" in it:\n${all}")
endif()
