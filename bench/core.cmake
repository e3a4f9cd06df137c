crush_bench(bench_core SOURCES CoreBench.cpp LIBS crush_core)
crush_bench(bench_lookup SOURCES LookupBench.cpp LIBS crush_engine)
