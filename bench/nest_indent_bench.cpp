// The indent of a line break deep in the nest: with the nest unchanged, and
// with its top level changing before every break.

#include "bench/bench_engine.h"
#include "engine/runtime/interpreter.h"
#include "engine/runtime/nest_indent.h"

namespace tralvex::bench {
namespace {

constexpr std::int32_t kRoot = 3;
constexpr std::int32_t kIndenting = 5;  // "-s"

// A nest of the given depth with an indenting level every 100,000 levels,
// so that the break stays short and its cost is the count alone.
void MakeNest(std::int32_t depth) {
  Nest& nest = State().nest;
  nest.levels.assign(static_cast<std::size_t>(depth) + 1, kRoot);
  for (std::int32_t level = 100000; level <= depth; level += 100000)
    nest.levels[static_cast<std::size_t>(level)] = kIndenting;
  nest.depth = depth;
  NoteNestLevelChanged(nest, 1);
}

void BM_LineBreakAtDepth(benchmark::State& state) {
  ConverterEngine engine;
  MakeNest(static_cast<std::int32_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(ComputePendingBreak(State()));
}
BENCHMARK(BM_LineBreakAtDepth)->Arg(10)->Arg(999999);

void BM_LineBreakAfterTopLevelChange(benchmark::State& state) {
  ConverterEngine engine;
  const auto depth = static_cast<std::int32_t>(state.range(0));
  MakeNest(depth);
  Nest& nest = State().nest;
  bool indenting = false;
  for (auto _ : state) {
    indenting = !indenting;
    nest.levels[static_cast<std::size_t>(depth)] = indenting ? kIndenting : kRoot;
    NoteNestLevelChanged(nest, depth);
    benchmark::DoNotOptimize(ComputePendingBreak(State()));
  }
}
BENCHMARK(BM_LineBreakAfterTopLevelChange)->Arg(10)->Arg(999999);

}  // namespace
}  // namespace tralvex::bench
