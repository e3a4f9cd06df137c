crush_bench(bench_nav SOURCES NavBench.cpp LIBS crush_nav)
