#include "engine/runtime/literal_map.h"

#include <bit>

namespace tralvex {

void LiteralMap::Build(const std::vector<std::pair<std::string, std::int32_t>>& entries) {
  // Texts alike in length and sampled bytes crowd into few slots: a sparser
  // table parts them while it stays small, else every byte counts (numbered
  // names, say). Hashing every byte costs each look-up far more than a rare
  // second probe does.
  wholeText_ = false;
  for (std::size_t spread = kSpread; spread * entries.size() <= kMostSparseSlots; spread *= 2)
    if (Fill(entries, spread) <= entries.size() / 4) return;
  wholeText_ = true;
  Fill(entries, kSpread);
}

std::size_t LiteralMap::Fill(const std::vector<std::pair<std::string, std::int32_t>>& entries, std::size_t spread) {
  slots_.assign(std::bit_ceil(spread * entries.size() + 4), Slot{});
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
