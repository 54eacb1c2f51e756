#pragma once

// Shared set-up of the micro-benchmarks: an engine whose schema was compiled
// from the screen, as the workbench does it, and a sample of prose.

#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/base/engine_state.h"
#include "tralvex/converter_engine.h"

namespace tralvex::bench {

inline std::string ReadSourceFile(const std::string& relativePath) {
  std::ifstream f(std::string(TRALVEX_SOURCE_DIR) + "/" + relativePath, std::ios::binary);
  std::ostringstream text;
  text << f.rdbuf();
  return text.str();
}

// About 64 KB of prose with punctuation, line ends and the rewrite keywords.
inline const std::string& SampleProse() {
  static const std::string text = [] {
    const std::string paragraph =
        "The engine walked slowly over the bridge, and then it waited; for a while\n"
        "nothing changed (not even the light) until the river turned into a \"quiet\"\n"
        "road - which, after all, was where the story began! Because the old city\n"
        "kept its own time, every window opened before the morning: or so it's told.\n"
        "\n";
    std::string out;
    while (out.size() < 64 * 1024) out += paragraph;
    return out;
  }();
  return text;
}

// Ignores the console: the benchmarks time the engine, not a terminal.
class SilentSink : public OutputSink {};

// A fresh engine (the store is reset) with a schema file of bench/schemas
// compiled. Leaves the store ready for direct calls of internal routines.
class LoadedEngine {
 public:
  explicit LoadedEngine(const std::string& schemaFile) {
    engine_.give_write_method(&sink_, "D");
    engine_.Go("", ReadSourceFile("bench/schemas/" + schemaFile), "N", "N");
    State().flags.endOfText = false;
  }
  // True when compiling produced event statements beyond the two built-in
  // ones; a benchmark over an empty schema would time nothing useful.
  static bool SchemaCompiled() { return State().schema.statementCount() > 2; }

 private:
  SilentSink sink_;
  ConverterEngine engine_;
};

// Puts a text in front of the tokenizer as the text loop does.
inline void StartText(const std::string& text) {
  TextCursor& cursor = State().cursor;
  cursor.text = text;
  cursor.position = 1;
  cursor.endOfTextCount = 0;
  State().flags.endOfText = false;
}

}  // namespace tralvex::bench
