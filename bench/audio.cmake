crush_bench(bench_audio SOURCES AudioBench.cpp LIBS crush_audio crush_game)
