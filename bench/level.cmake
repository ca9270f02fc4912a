brimful_bench(bench_level ${CMAKE_CURRENT_SOURCE_DIR}/level/LevelLoadBench.cpp game_level)
