/*
 * Counts the indenting levels from level 1 up to the current depth by extending running sums only
 * above the valid mark; when make_indent_at_each_state is set, every level counts.
 */
#include "engine/runtime/nest_indent.h"

#include <algorithm>

#include "engine/base/built_in_states.h"

namespace tralvex {

std::int32_t IndentingLevels() {
  EngineState& s = State();
  Nest& nest = s.nest;
  if (s.settings.make_indent_at_each_state) return nest.depth;
  const std::int32_t depth = std::min<std::int32_t>(nest.depth, static_cast<std::int32_t>(nest.levels.size()) - 1);
  if (depth < 1) return 0;
  std::vector<std::int32_t>& counts = nest.indentCounts;
  if (counts.size() <= static_cast<std::size_t>(depth)) counts.resize(static_cast<std::size_t>(depth) + 1, 0);
  // Only levels above the mark are summed again: with the mark at 3 and depth 5, counts 4 and 5
  // are rebuilt from count 3.
  for (std::int32_t level = nest.indentCountsValid + 1; level <= depth; ++level) {
    const auto k = static_cast<std::size_t>(level);
    counts[k] = counts[k - 1] + (nest.levels[k] == StateNumber(BuiltInState::Indenting) ? 1 : 0);
  }
  nest.indentCountsValid = std::max(nest.indentCountsValid, depth);
  return counts[static_cast<std::size_t>(depth)];
}

}  // namespace tralvex
