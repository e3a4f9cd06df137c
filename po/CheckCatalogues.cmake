# Every interface text is translated: run as `cmake -DMSGFMT=... -DXGETTEXT=... -DSOURCE=<repo>
# -DLANGUAGES="de;es" -DWORK=<folder> -P CheckCatalogues.cmake`. Fails when
#  - the sources pass a text to tr() or trMark() that crush-derby.pot lacks (the
#    template is stale: make it anew with the crush_pot target),
#  - a language's .po lacks a text of the template, or has one empty or fuzzy,
#  - msgfmt --check finds the .po broken.
cmake_policy(VERSION 3.21)
file(MAKE_DIRECTORY ${WORK})
file(GLOB_RECURSE sources RELATIVE ${SOURCE} ${SOURCE}/game/*.cpp ${SOURCE}/game/*.h
     ${SOURCE}/engine/input/*.cpp)
list(SORT sources)
execute_process(
  COMMAND ${XGETTEXT} --language=C++ --keyword=tr --keyword=trMark --from-code=UTF-8
          --omit-header --output=${WORK}/fresh.pot ${sources}
  WORKING_DIRECTORY ${SOURCE} RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "xgettext failed: ${err}")
endif()

# The msgids of a .po or .pot file, one list entry each (multi-line ids joined).
function(read_ids file out)
  file(STRINGS ${file} lines ENCODING UTF-8)
  set(ids)
  set(current)
  set(inside FALSE)
  foreach(line IN LISTS lines)
    if(line MATCHES "^msgid \"(.*)\"$")
      set(current "${CMAKE_MATCH_1}")
      set(inside TRUE)
    elseif(inside AND line MATCHES "^\"(.*)\"$")
      string(APPEND current "${CMAKE_MATCH_1}")
    else()
      if(inside AND NOT current STREQUAL "")
        list(APPEND ids "${current}")
      endif()
      set(inside FALSE)
    endif()
  endforeach()
  set(${out} "${ids}" PARENT_SCOPE)
endfunction()

set(problems)
read_ids(${WORK}/fresh.pot fresh)
read_ids(${SOURCE}/po/crush-derby.pot template)
foreach(id IN LISTS fresh)
  if(NOT id IN_LIST template)
    list(APPEND problems "po/crush-derby.pot lacks \"${id}\" (build the crush_pot target)")
  endif()
endforeach()

foreach(lang IN LISTS LANGUAGES)
  set(po ${SOURCE}/po/${lang}.po)
  execute_process(COMMAND ${MSGFMT} --check --statistics --output-file=/dev/null ${po}
                  RESULT_VARIABLE rc ERROR_VARIABLE stats OUTPUT_VARIABLE stats_out)
  string(APPEND stats "${stats_out}")
  if(NOT rc EQUAL 0)
    list(APPEND problems "${lang}.po does not compile: ${stats}")
  endif()
  if(stats MATCHES "([0-9]+) fuzzy")
    list(APPEND problems "${lang}.po has ${CMAKE_MATCH_1} fuzzy entries")
  endif()
  if(stats MATCHES "([0-9]+) untranslated")
    list(APPEND problems "${lang}.po has ${CMAKE_MATCH_1} untranslated entries")
  endif()
  read_ids(${po} have)
  foreach(id IN LISTS template)
    if(NOT id IN_LIST have)
      list(APPEND problems "${lang}.po lacks \"${id}\"")
    endif()
  endforeach()
endforeach()

if(problems)
  list(JOIN problems "\n  " text)
  message(FATAL_ERROR "The catalogues are not complete:\n  ${text}")
endif()
