if(TARGET brimful_game)
  brimful_bench(bench_gameplay ${CMAKE_CURRENT_SOURCE_DIR}/gameplay/MainFlowBench.cpp brimful_game)
endif()
