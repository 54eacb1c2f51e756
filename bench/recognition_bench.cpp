// Recognition (proc_Instruction), the global queue and the action
// interpreter (proc_Queue), on the tokens of the keyword-rewrite schema.

#include <utility>
#include <vector>

#include "bench/bench_engine.h"
#include "engine/runtime/global_queue.h"
#include "engine/runtime/interpreter.h"
#include "engine/runtime/recognition.h"
#include "engine/runtime/tokenizer.h"

namespace tralvex::bench {
namespace {

using Token = std::pair<std::string, std::string>;  // text, type

// The sample's tokens as the tokenizer cuts them under the loaded schema.
std::vector<Token> SampleTokens() {
  std::vector<Token> tokens;
  StartText(SampleProse());
  for (;;) {
    FindToken(State(), "");
    const TextCursor& cursor = State().cursor;
    if (cursor.tokenType == "eot" || cursor.tokenType.empty()) break;
    tokens.emplace_back(cursor.tokenText, cursor.tokenType);
  }
  return tokens;
}

void SetToken(const Token& token) {
  State().cursor.tokenText = token.first;
  State().cursor.tokenType = token.second;
}

// Recognition alone: the matched statement's actions are queued, then dropped.
void BM_proc_Instruction(benchmark::State& state) {
  LoadedEngine loaded("b1_keywords.sch");
  const std::vector<Token> tokens = SampleTokens();
  if (tokens.empty()) {
    state.SkipWithError("no tokens to recognise");
    return;
  }
  std::int64_t queued = 0;
  for (auto _ : state) {
    for (const Token& token : tokens) {
      SetToken(token);
      proc_Instruction(State());
      queued += QueueCount();
      ClearQueue(State().queue);
    }
  }
  if (queued == 0) state.SkipWithError("recognition queued no actions");
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(tokens.size()));
}
BENCHMARK(BM_proc_Instruction);

// Recognition plus running the actions: the per-token work of a conversion
// once the token is cut.
void BM_RecognizeAndRun(benchmark::State& state) {
  LoadedEngine loaded("b1_keywords.sch");
  const std::vector<Token> tokens = SampleTokens();
  if (tokens.empty()) {
    state.SkipWithError("no tokens to recognise");
    return;
  }
  for (auto _ : state) {
    State().output.resultText.clear();
    for (const Token& token : tokens) {
      SetToken(token);
      proc_Instruction(State());
      proc_Queue(State());
    }
  }
  // Every token is written back, keywords with their markup around them.
  if (State().output.resultText.size() <= SampleProse().size()) state.SkipWithError("the actions wrote too little");
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(tokens.size()));
}
BENCHMARK(BM_RecognizeAndRun);

// Queue push and clear, without running anything.
void BM_QueueEvent_ClearQueue(benchmark::State& state) {
  LoadedEngine loaded("b1_keywords.sch");
  const auto depth = static_cast<int>(state.range(0));
  for (auto _ : state) {
    for (int i = 0; i < depth; ++i) QueueEvent("river", "w");
    if (QueueCount() != depth) {
      state.SkipWithError("QueueEvent did not push");
      break;
    }
    ClearQueue(State().queue);
  }
  state.SetItemsProcessed(state.iterations() * depth);
}
BENCHMARK(BM_QueueEvent_ClearQueue)->Arg(8)->Arg(512);

// Queued events popped by proc_Queue, each recognised and its action run.
void BM_proc_Queue(benchmark::State& state) {
  LoadedEngine loaded("b1_keywords.sch");
  constexpr int kEvents = 64;
  for (auto _ : state) {
    State().output.resultText.clear();
    for (int i = 0; i < kEvents; ++i) QueueEvent("river", "w");
    proc_Queue(State());
  }
  if (State().output.resultText.size() != 5 * kEvents) state.SkipWithError("proc_Queue did not write the events");
  state.SetItemsProcessed(state.iterations() * kEvents);
}
BENCHMARK(BM_proc_Queue);

}  // namespace
}  // namespace tralvex::bench
