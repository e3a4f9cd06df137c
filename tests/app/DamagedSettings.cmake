# A damaged settings.json does not stop the game: it is kept aside as
# settings.json.bad with a warning, and the run plays on with the defaults.
file(REMOVE_RECURSE "${DATA}")
file(MAKE_DIRECTORY "${DATA}")
set(damaged "{\"version\": 1, \"masterVolume\": ")
file(WRITE "${DATA}/settings.json" "${damaged}")
execute_process(
  COMMAND ${BINARY} --headless --frames 240 --log-level warning --data-dir ${DATA}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the game did not run past a damaged settings file (${status}):\n${out}${err}")
endif()
if(NOT err MATCHES "settings.json cannot be used \\(it is not JSON\\); kept it as [^\n]*settings.json.bad")
  message(FATAL_ERROR "no clear warning about the damaged settings file:\n${err}")
endif()
if(NOT out MATCHES "240 frames")
  message(FATAL_ERROR "the run did not play its frames:\n${out}")
endif()
file(READ "${DATA}/settings.json.bad" kept)
if(NOT kept STREQUAL damaged)
  message(FATAL_ERROR "the damaged file was not kept as it was: ${kept}")
endif()
