brimful_bench(bench_store ${CMAKE_CURRENT_SOURCE_DIR}/store/SecurePrefsBench.cpp game_store)
