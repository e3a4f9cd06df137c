crush_bench(bench_match SOURCES MatchBench.cpp LIBS crush_app)
