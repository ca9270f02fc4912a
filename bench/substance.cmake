brimful_bench(bench_substance ${CMAKE_CURRENT_SOURCE_DIR}/substance/CarveBench.cpp brimful_game)
target_link_libraries(bench_substance PRIVATE box2d::box2d)
