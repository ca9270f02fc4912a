brimful_bench(bench_shop ${CMAKE_CURRENT_SOURCE_DIR}/shop/ShopBench.cpp brimful_game brimful_engine)
# The shop draws the game's pictures.
add_dependencies(bench_shop water_assets)
