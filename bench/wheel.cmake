brimful_bench(bench_wheel ${CMAKE_CURRENT_SOURCE_DIR}/wheel/SpinWheelBench.cpp brimful_game brimful_engine)
# The wheel draws the game's pictures and plays its tick.
add_dependencies(bench_wheel water_assets brimful_sounds)
