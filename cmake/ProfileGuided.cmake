# Profile-guided optimisation of what converts: the engine, the common helpers
# and the runner. A first build of the runner with counters
# (<build>/pgo-training) converts generated benchmark inputs
# (scripts/pgo-train.sh); the real build compiles with those counts. Functions
# the training never runs are optimised as without a profile.
#
# TRALVEX_PGO_STAGE is "generate" inside the training build and empty in the
# real one.
option(TRALVEX_PGO "Optimise the engine and the runner with a profile of the benchmark inputs (GCC, optimised builds)" ON)
set(TRALVEX_PGO_STAGE "" CACHE STRING "Internal: \"generate\" in the training build")
set(TRALVEX_PGO_PROFILE_DIR "" CACHE PATH "Internal: where the training build writes its counts")

set(pgo_targets tralvex_common tralvex_engine_objects tralvex_cli)

if(TRALVEX_PGO_STAGE STREQUAL "generate")
  set(pgo_flags -fprofile-generate -fprofile-update=prefer-atomic
      -fprofile-dir=${TRALVEX_PGO_PROFILE_DIR} -fprofile-prefix-path=${PROJECT_BINARY_DIR})
  foreach(target IN LISTS pgo_targets)
    target_compile_options(${target} PRIVATE ${pgo_flags})
  endforeach()
  target_link_options(tralvex_cli PRIVATE -fprofile-generate)
  include(${PROJECT_SOURCE_DIR}/bench/tools.cmake)
  return()
endif()

if(NOT TRALVEX_PGO OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU"
   OR NOT CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo)$"
   OR TRALVEX_SANITIZE OR TRALVEX_TSAN OR TRALVEX_FUZZ)
  return()
endif()

include(ExternalProject)
set(pgo_profile_dir ${PROJECT_BINARY_DIR}/pgo-profile)
ExternalProject_Add(pgo_training
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${PROJECT_BINARY_DIR}/pgo-training
  CMAKE_GENERATOR ${CMAKE_GENERATOR}
  CMAKE_ARGS
    -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE}
    -DCMAKE_CXX_COMPILER=${CMAKE_CXX_COMPILER}
    -DCMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER}
    -DTRALVEX_PGO_STAGE=generate
    -DTRALVEX_PGO_PROFILE_DIR=${pgo_profile_dir}
    -DTRALVEX_WORKBENCH=OFF -DTRALVEX_TESTS=OFF -DTRALVEX_BENCH=OFF -DTRALVEX_PYTHON=OFF
  BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target tralvex_cli tralvex_bench_gen
  INSTALL_COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/pgo-train.sh <BINARY_DIR> ${pgo_profile_dir}
  BUILD_ALWAYS ON)

foreach(target IN LISTS pgo_targets)
  target_compile_options(${target} PRIVATE
    -fprofile-use -fprofile-partial-training -fprofile-dir=${pgo_profile_dir}
    -fprofile-prefix-path=${PROJECT_BINARY_DIR} -Wno-missing-profile)
  add_dependencies(${target} pgo_training)
endforeach()
