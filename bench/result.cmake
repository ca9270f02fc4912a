brimful_bench(bench_result ${CMAKE_CURRENT_SOURCE_DIR}/result/ResultBench.cpp brimful_game brimful_engine)
# The screen draws the game's pictures and plays its sounds.
add_dependencies(bench_result water_assets brimful_sounds)
