brimful_bench(bench_water_pour ${CMAKE_CURRENT_SOURCE_DIR}/water_pour/WaterPourBench.cpp brimful_game box2d::box2d)
target_compile_definitions(bench_water_pour PRIVATE BRIMFUL_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
