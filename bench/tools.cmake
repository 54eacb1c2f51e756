# The input generator and the command timer of the benchmark suite. The smoke
# test under tests/ needs the generator too, so whichever folder is configured
# first defines the targets.
if(NOT TARGET tralvex_bench_gen)
  add_executable(tralvex_bench_gen ${CMAKE_CURRENT_LIST_DIR}/gen_input.cpp)
  set_target_properties(tralvex_bench_gen PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
endif()
if(NOT TARGET tralvex_bench_time)
  add_executable(tralvex_bench_time ${CMAKE_CURRENT_LIST_DIR}/time_run.cpp)
  set_target_properties(tralvex_bench_time PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
endif()
