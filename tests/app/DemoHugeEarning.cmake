# A save with an enormous earning level, through the menus and one match of the demo:
# the match's gold holds at 2147483647 and the results pay half of it, or three times
# half after a video, held at the same limit: never a negative payout.
foreach(earning 1000000 2147483647)
  file(REMOVE_RECURSE ${DATA})
  file(MAKE_DIRECTORY ${DATA})
  # gold, speed, power, earning, skins, day, the three free flags, kills, matches
  file(WRITE ${DATA}/data.txt "|1000|1|1|${earning}|0|1|1|1|1|0|0|0|1|")
  execute_process(
    COMMAND ${BINARY} --demo --matches 1 --seed 11 --log-level none --data-dir ${DATA}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "earning ${earning}: the demo exited with ${status}:\n${out}${err}")
  endif()
  string(REGEX MATCH "match 1: [^\n]*" line "${out}")
  if(NOT line MATCHES "paid (2147483647 gold \\(tripled after a video\\)|1073741823 gold;)")
    message(FATAL_ERROR "earning ${earning}: the results did not pay the held gold:\n${out}")
  endif()
  if(NOT line MATCHES "gold now 2147483647;")
    message(FATAL_ERROR "earning ${earning}: the gold is not held at the limit:\n${out}")
  endif()
endforeach()
