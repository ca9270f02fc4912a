brimful_bench(bench_gameplay ${CMAKE_CURRENT_SOURCE_DIR}/gameplay/MainFlowBench.cpp brimful_game)
# The level it plays draws the game's pictures.
add_dependencies(bench_gameplay water_assets)
