crush_bench(bench_sdk SOURCES SdkBench.cpp LIBS crush_sdk)
