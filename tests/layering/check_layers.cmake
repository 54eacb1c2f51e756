# Fails when a lower layer includes a header of a higher one. The layers,
# from the bottom: common/, engine/base/, engine/diagnostics/, then
# engine/schema/, engine/runtime/ and engine/project/ (one layer), then
# engine/driver/. The public headers (engine/include/tralvex/) include no
# engine internals, and the Python module (python/) uses the public headers
# only, as any other program that embeds the engine. Run with -DSOURCE_DIR=<project root>.

set(rules
  "common|engine/|tralvex/"
  "engine/include/tralvex|engine/"
  "engine/base|engine/(diagnostics|schema|runtime|project|driver)/"
  "engine/diagnostics|engine/(schema|runtime|project|driver)/"
  "engine/schema|engine/driver/"
  "engine/runtime|engine/driver/"
  "engine/project|engine/driver/"
  "python|engine/|common/|cli/")

set(violations "")
foreach(rule IN LISTS rules)
  string(REPLACE "|" ";" parts "${rule}")
  list(GET parts 0 folder)
  list(SUBLIST parts 1 -1 forbidden)
  string(JOIN "|" forbidden ${forbidden})
  file(GLOB_RECURSE files "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.cpp")
  foreach(file IN LISTS files)
    file(STRINGS "${file}" lines REGEX "^#include \"(${forbidden})")
    foreach(line IN LISTS lines)
      file(RELATIVE_PATH shown "${SOURCE_DIR}" "${file}")
      string(APPEND violations "${shown}: ${line}\n")
    endforeach()
  endforeach()
endforeach()

if(violations)
  message(FATAL_ERROR "Includes that point up a layer:\n${violations}")
endif()
message(STATUS "Every include points down or sideways.")
