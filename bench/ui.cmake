crush_bench(bench_ui SOURCES UiBench.cpp LIBS crush_ui crush_game)
