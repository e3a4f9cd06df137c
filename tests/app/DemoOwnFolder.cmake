# The demo with no --data-dir plays on a scratch folder of its own: the per-user folders
# (here under a home of the test's own) stay untouched, the scratch folder is gone when
# the run ends, and the run is the one a fresh --data-dir gives with the same seed.
set(home ${DATA}/home)
set(tmp ${DATA}/tmp)
file(REMOVE_RECURSE ${DATA})
file(MAKE_DIRECTORY ${home} ${tmp})
set(env HOME=${home} XDG_DATA_HOME=${home}/.local/share XDG_CONFIG_HOME=${home}/.config
        TMPDIR=${tmp})
set(demo --demo --seed 11 --frames 1800 --log-level none)

# CRUSH_DERBY_NO_USER_DATA is set by the test presets; set here too, so that a demo that
# reached for the per-user folder would be refused rather than write under ${home}.
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env ${env} CRUSH_DERBY_NO_USER_DATA=1 ${BINARY} ${demo}
  RESULT_VARIABLE status OUTPUT_VARIABLE own ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the demo without --data-dir exited with ${status}:\n${err}")
endif()
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env ${env} ${BINARY} ${demo} --data-dir ${DATA}/fresh
  RESULT_VARIABLE status OUTPUT_VARIABLE fresh)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the demo with --data-dir exited with ${status}")
endif()
if(NOT own STREQUAL fresh)
  message(FATAL_ERROR "the demo on its own folder differs from a fresh one:\n${own}\n---\n${fresh}")
endif()
if(NOT own MATCHES "=== Crush Derby demo match ===")
  message(FATAL_ERROR "no summary:\n${own}")
endif()
file(GLOB_RECURSE left LIST_DIRECTORIES true ${home}/* ${tmp}/*)
if(left)
  message(FATAL_ERROR "the demo left files behind: ${left}")
endif()
