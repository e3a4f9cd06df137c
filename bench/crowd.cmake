crush_bench(bench_crowd SOURCES CrowdBench.cpp LIBS crush_app crush_game)
