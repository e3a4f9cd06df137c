# Skipped until the core benchmark source lands.
if(EXISTS ${CMAKE_CURRENT_LIST_DIR}/CoreBench.cpp)
  crush_bench(bench_core SOURCES CoreBench.cpp LIBS crush_core)
endif()
