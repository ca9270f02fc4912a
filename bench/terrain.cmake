brimful_bench(bench_terrain ${CMAKE_CURRENT_SOURCE_DIR}/terrain/TerrainBench.cpp brimful_game)
