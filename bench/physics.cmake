crush_bench(bench_physics SOURCES PhysicsBench.cpp LIBS crush_physics crush_nav)
