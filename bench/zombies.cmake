crush_bench(bench_zombies SOURCES ZombieBench.cpp LIBS crush_app crush_game)
