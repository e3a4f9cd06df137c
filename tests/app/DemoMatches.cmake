# Three matches through the menus: each ends on the results and is paid, and what
# the autopilot won and bought is in the save file afterwards.
file(REMOVE_RECURSE ${DATA})
execute_process(
  COMMAND ${BINARY} --demo --matches 3 --seed 11 --log-level none --data-dir ${DATA}
  RESULT_VARIABLE status OUTPUT_VARIABLE out)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "demo exited with ${status}:\n${out}")
endif()
if(NOT out MATCHES "played 3 matches")
  message(FATAL_ERROR "three matches were not played:\n${out}")
endif()
string(REGEX MATCH "match 3: [^\n]*gold now ([0-9]+); power ([0-9]+), speed ([0-9]+), earning ([0-9]+)" line "${out}")
if(NOT line)
  message(FATAL_ERROR "no result line for match 3:\n${out}")
endif()
set(gold ${CMAKE_MATCH_1})
set(power ${CMAKE_MATCH_2})
set(speed ${CMAKE_MATCH_3})
set(earning ${CMAKE_MATCH_4})
file(READ ${DATA}/data.txt saved)
# gold, speed, power, earning lead the save line; the match counter (4: three starts) ends it.
if(NOT saved MATCHES "^\\|${gold}\\|${speed}\\|${power}\\|${earning}\\|.*\\|4\\|$")
  message(FATAL_ERROR "data.txt \"${saved}\" does not hold gold ${gold}, speed ${speed}, power ${power}, earning ${earning}:\n${out}")
endif()
