# Runs the headless ad script and checks the design events in analytics.jsonl: the
# exact texts, in order.
file(REMOVE_RECURSE ${DATA})
execute_process(
  COMMAND ${BINARY} --headless --log-level none --data-dir ${DATA} --script ${SCRIPT}
  RESULT_VARIABLE status ERROR_VARIABLE err OUTPUT_VARIABLE out)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the script failed (${status})\n${out}\n${err}")
endif()
file(STRINGS ${DATA}/analytics.jsonl lines)
set(seen "")
foreach(line IN LISTS lines)
  if(line MATCHES "\"sdk\":\"analytics\",\"name\":\"([^\"]*)\"")
    list(APPEND seen "${CMAKE_MATCH_1}")
  endif()
endforeach()
set(wanted
  "Main_VideoLoad:1" "Main_VideoLoadSucc:1" "Main_VideoLoadFail:1:1" "Main_VideoLoadSucc:1"
  "FourGameInt_ShowSuccess:1" "GetX3Video_Click:1" "GetX3Video_VideoLoad:1"
  "GetX3Video_VideoLoadFail:1:1" "FourGameInt_ShowSuccess:1")
if(NOT seen STREQUAL wanted)
  string(REPLACE ";" "\n  " seen_text "${seen}")
  string(REPLACE ";" "\n  " wanted_text "${wanted}")
  message(FATAL_ERROR "design events differ\nseen:\n  ${seen_text}\nwanted:\n  ${wanted_text}")
endif()
