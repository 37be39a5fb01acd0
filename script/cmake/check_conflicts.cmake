# Fails the build when the grammar's conflicts differ from the intended ones.
# Bison takes %expect-rr only for GLR parsers, so the counts are checked here against its
# report. Called with -DREPORT=<bison report> -DSR=<count> -DRR=<count> -DSTAMP=<file>.
file(STRINGS "${REPORT}" lines REGEX "^State [0-9]+ conflicts:")
set(sr 0)
set(rr 0)
foreach(line IN LISTS lines)
  if(line MATCHES "([0-9]+) shift/reduce")
    math(EXPR sr "${sr} + ${CMAKE_MATCH_1}")
  endif()
  if(line MATCHES "([0-9]+) reduce/reduce")
    math(EXPR rr "${rr} + ${CMAKE_MATCH_1}")
  endif()
endforeach()
if(NOT sr EQUAL SR OR NOT rr EQUAL RR)
  message(FATAL_ERROR "grammar conflicts changed: ${sr} shift/reduce (expected ${SR}), "
                      "${rr} reduce/reduce (expected ${RR}); see ${REPORT}")
endif()
file(WRITE "${STAMP}" "${sr} shift/reduce, ${rr} reduce/reduce\n")
