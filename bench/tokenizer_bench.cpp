// Tokenizer scan: FindToken over a text, per schema shape.

#include "bench/bench_engine.h"
#include "engine/runtime/tokenizer.h"

namespace tralvex::bench {
namespace {

// One iteration cuts the whole sample into tokens.
void ScanSample(benchmark::State& state, const char* schemaFile) {
  LoadedEngine loaded(schemaFile);
  if (!LoadedEngine::SchemaCompiled()) {
    state.SkipWithError("the schema did not compile");
    return;
  }
  const std::string& text = SampleProse();
  std::int64_t tokens = 0;
  for (auto _ : state) {
    StartText(text);
    for (;;) {
      FindToken(State(), "");
      if (State().cursor.tokenType == "eot" || State().cursor.tokenType.empty()) break;
      ++tokens;
    }
    benchmark::DoNotOptimize(State().cursor.tokenText);
  }
  if (tokens == 0) state.SkipWithError("FindToken found no tokens");
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
  state.SetItemsProcessed(tokens);
}

// Many short tokens: fifteen separators and twenty keywords.
void BM_FindToken_Keywords(benchmark::State& state) { ScanSample(state, "b1_keywords.sch"); }
BENCHMARK(BM_FindToken_Keywords);

// Few separators, long words (whole line pieces).
void BM_FindToken_Markup(benchmark::State& state) { ScanSample(state, "b2_markup.sch"); }
BENCHMARK(BM_FindToken_Markup);

}  // namespace
}  // namespace tralvex::bench
