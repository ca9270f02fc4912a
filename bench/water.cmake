brimful_bench(bench_water ${CMAKE_CURRENT_SOURCE_DIR}/water/WaterPictureBench.cpp brimful_game)
