brimful_bench(bench_drawing ${CMAKE_CURRENT_SOURCE_DIR}/drawing/DrawingBench.cpp brimful_game)
