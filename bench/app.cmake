brimful_bench(bench_app ${CMAKE_CURRENT_SOURCE_DIR}/app/AppBench.cpp brimful_game brimful_engine)
