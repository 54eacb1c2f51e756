#pragma once

// Literal texts mapped to a number each, for the per-token path: an
// open-addressing table kept at most a quarter full. A text's slot comes from
// its length and three of its bytes when those tell the texts apart well
// enough, else from all of its bytes; either way a text that is not in the
// table mostly costs one probe of an empty slot, whatever the number of
// entries.

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tralvex {

class LiteralMap {
 public:
  static constexpr std::int32_t kAbsent = -1;

  // No text has a value.
  bool empty() const { return emptyValue_ == kAbsent && texts_ == 0; }

  std::int32_t Find(std::string_view text) const {
    if (text.empty()) return emptyValue_;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = SlotOf(text, wholeText_) & mask;; i = (i + 1) & mask) {
      const Slot& slot = slots_[i];
      if (slot.key.empty()) return kAbsent;
      if (slot.key.size() == text.size() && std::memcmp(slot.key.data(), text.data(), text.size()) == 0)
        return slot.value;
    }
  }
  // Makes the table of the texts with their values; of equal texts the
  // first one's value stays.
  void Build(const std::vector<std::pair<std::string, std::int32_t>>& entries);

 private:
  struct Slot {
    std::string key;  // "" marks a free slot
    std::int32_t value = kAbsent;
  };

  static std::size_t SlotOf(std::string_view text, bool wholeText) {
    const std::size_t n = text.size();
    std::uint32_t h = static_cast<std::uint32_t>(n) * 0x9E3779B1u;
    if (wholeText) {
      for (char c : text) h = (h ^ static_cast<unsigned char>(c)) * 0x01000193u;
    } else {
      h ^= static_cast<std::uint32_t>(static_cast<unsigned char>(text[0])) * 0x85EBCA6Bu;
      h ^= static_cast<std::uint32_t>(static_cast<unsigned char>(text[n - 1])) * 0xC2B2AE35u;
      h ^= static_cast<std::uint32_t>(static_cast<unsigned char>(text[n / 2])) * 0x27D4EB2Fu;
    }
    return h ^ (h >> 15);
  }

  // At least `spread` slots per text; at most a quarter of them full.
  static constexpr std::size_t kSpread = 4;
  // A sparser table than kSpread is tried up to this many slots.
  static constexpr std::size_t kMostSparseSlots = 4096;

  // Fills at least `spread` slots per text; the probes it took beyond the
  // first slot of each text.
  std::size_t Fill(const std::vector<std::pair<std::string, std::int32_t>>& entries, std::size_t spread);

  std::vector<Slot> slots_ = std::vector<Slot>(1);  // a power of two
  std::int32_t emptyValue_ = kAbsent;               // "" cannot sit in a slot
  bool wholeText_ = false;                          // slots from all bytes
  std::size_t texts_ = 0;                           // texts in the slots
};

}  // namespace tralvex
