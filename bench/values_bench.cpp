// Variable lookup and escape expansion.

#include <string>

#include "bench/bench_engine.h"
#include "engine/runtime/escape_expansion.h"
#include "engine/runtime/escapes.h"
#include "engine/runtime/variables.h"

namespace tralvex::bench {
namespace {

// Variables are found by name; with many of them the last one is the worst case.
constexpr int kUserVariables = 200;

void DefineVariables() {
  for (int i = 1; i <= kUserVariables; ++i) SetVariable("v" + std::to_string(i), std::to_string(i));
}

void BM_GetVariable(benchmark::State& state, const std::string& name, const std::string& expected) {
  LoadedEngine loaded("b1_keywords.sch");
  DefineVariables();
  State().cursor.tokenText = "river";
  if (GetVariable(name) != expected) {
    state.SkipWithError("GetVariable returned a wrong value");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(GetVariable(name));
}
BENCHMARK_CAPTURE(BM_GetVariable, last_user_variable, "v200", "200");
BENCHMARK_CAPTURE(BM_GetVariable, predefined_token, "token", "river");

void BM_SetVariable(benchmark::State& state) {
  LoadedEngine loaded("b1_keywords.sch");
  DefineVariables();
  const std::string name = "v" + std::to_string(kUserVariables);
  const std::string value = "a value of moderate length";
  for (auto _ : state) SetVariable(name, value);
  if (GetVariable(name) != value) state.SkipWithError("SetVariable did not store the value");
}
BENCHMARK(BM_SetVariable);

// A quoted operand with two variable references, escapes and the upper-case
// operator (which takes the rest of the text), in the run-time form the
// compiler leaves for expansion.
void BM_ExpandEscapes(benchmark::State& state) {
  LoadedEngine loaded("b1_keywords.sch");
  SetVariable("who", "Ann");
  SetVariable("place", "the harbour");
  const std::string quoted = "Hello $who  at $place  \\n\\t\\Uis calling today\"";
  const QuotedString parsed = ReadQuotedString(quoted, 1, '\\', '$', '"');
  const std::string expanded = ExpandEscapes(parsed.value);
  if (!parsed.needsExpansion || expanded.find("Ann") == std::string::npos ||
      expanded.find("the harbour") == std::string::npos || expanded.find("IS CALLING") == std::string::npos) {
    state.SkipWithError("ExpandEscapes did not substitute the variables");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(ExpandEscapes(parsed.value));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(parsed.value.size()));
}
BENCHMARK(BM_ExpandEscapes);

}  // namespace
}  // namespace tralvex::bench
