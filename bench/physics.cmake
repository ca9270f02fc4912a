brimful_bench(bench_physics ${CMAKE_CURRENT_SOURCE_DIR}/physics/PhysicsBench.cpp engine_physics box2d::box2d)
