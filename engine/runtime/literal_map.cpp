#include "engine/runtime/literal_map.h"

#include <bit>

namespace tralvex {

void LiteralMap::Build(const std::vector<std::pair<std::string, std::int32_t>>& entries) {
  wholeText_ = false;
  const std::size_t extraProbes = Fill(entries);
  // Texts alike in length and sampled bytes (numbered names, say) crowd
  // into few slots: then every byte counts.
  if (extraProbes > entries.size() / 4) {
    wholeText_ = true;
    Fill(entries);
  }
}

std::size_t LiteralMap::Fill(const std::vector<std::pair<std::string, std::int32_t>>& entries) {
  slots_.assign(std::bit_ceil(4 * entries.size() + 4), Slot{});
  emptyValue_ = kAbsent;
  texts_ = 0;
  std::size_t extraProbes = 0;
  const std::size_t mask = slots_.size() - 1;
  for (const auto& [text, value] : entries) {
    if (text.empty()) {
      if (emptyValue_ == kAbsent) emptyValue_ = value;
      continue;
    }
    for (std::size_t i = SlotOf(text, wholeText_) & mask;; i = (i + 1) & mask) {
      Slot& slot = slots_[i];
      if (slot.key == text) break;
      if (slot.key.empty()) {
        slot.key = text;
        slot.value = value;
        ++texts_;
        break;
      }
      ++extraProbes;
    }
  }
  return extraProbes;
}

}  // namespace tralvex
