brimful_bench(bench_geometry ${CMAKE_CURRENT_SOURCE_DIR}/geometry/TriangulateBench.cpp engine_geometry)
