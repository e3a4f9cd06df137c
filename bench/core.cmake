# The core benchmark source is not in the tree yet; build it once it is.
if(EXISTS ${CMAKE_CURRENT_LIST_DIR}/CoreBench.cpp)
crush_bench(bench_core SOURCES CoreBench.cpp LIBS crush_core)
endif()
