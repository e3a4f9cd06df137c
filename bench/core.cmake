crush_bench(bench_core SOURCES CoreBench.cpp LIBS crush_core)
