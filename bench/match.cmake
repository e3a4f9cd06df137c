crush_bench(bench_match SOURCES MatchBench.cpp LIBS crush_app)
# The whole-process figure runs the game binary itself.
add_dependencies(bench_match crush-derby)
target_compile_definitions(bench_match PRIVATE CRUSH_DERBY_BINARY="$<TARGET_FILE:crush-derby>")
