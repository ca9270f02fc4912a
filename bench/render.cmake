brimful_bench(bench_render ${CMAKE_CURRENT_SOURCE_DIR}/render/RenderBench.cpp engine_render)
