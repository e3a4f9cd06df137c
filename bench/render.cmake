crush_bench(bench_render SOURCES RenderBench.cpp LIBS crush_window)
