# The window benchmark is a plain program (it needs the window's own frame loop);
# scripts/bench-window runs it.
add_executable(bench_window WindowBench.cpp)
target_link_libraries(bench_window PRIVATE crush_app crush_window CLI11::CLI11 crush_warnings)
