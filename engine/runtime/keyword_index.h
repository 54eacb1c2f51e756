#pragma once

// The keyword patterns of the "k" statements, for the per-token loop. The
// index is rebuilt only when the schema or the case setting changes, and
// every answer equals that of a scan over the statements.

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace tralvex {

// The literal keyword patterns in an open-addressing hash set, kept at most
// a quarter full. A word's slot comes from its length and three of its
// bytes, so a word that is no keyword mostly costs one probe of an empty slot.
class KeywordSet {
 public:
  bool Contains(std::string_view word) const {
    if (word.empty()) return emptyPattern_;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = Slot(word) & mask;; i = (i + 1) & mask) {
      const std::string& slot = slots_[i];
      if (slot.empty()) return false;
      if (slot.size() == word.size() && std::memcmp(slot.data(), word.data(), word.size()) == 0) return true;
    }
  }
  void Reset(std::size_t literals);
  void Insert(std::string keyword);

 private:
  static std::size_t Slot(std::string_view word) {
    const std::size_t n = word.size();
    std::uint32_t h = static_cast<std::uint32_t>(n) * 0x9E3779B1u;
    h ^= static_cast<std::uint32_t>(static_cast<unsigned char>(word[0])) * 0x85EBCA6Bu;
    h ^= static_cast<std::uint32_t>(static_cast<unsigned char>(word[n - 1])) * 0xC2B2AE35u;
    h ^= static_cast<std::uint32_t>(static_cast<unsigned char>(word[n / 2])) * 0x27D4EB2Fu;
    return h ^ (h >> 15);
  }

  std::vector<std::string> slots_ = std::vector<std::string>(1);  // a power of two; "" marks a free slot
  bool emptyPattern_ = false;                                     // "" cannot sit in a slot
};

// The set for the current schema and keyword_case_sensetive; valid until
// either changes.
const KeywordSet& CurrentKeywordSet();

// True when some "k" statement's pattern equals the word. The word is given
// in lower case unless keyword_case_sensetive is on.
bool IsKeyword(std::string_view comparedWord);
// True when some keyword pattern is expanded at every test.
bool KeywordsNeedExpansion();

}  // namespace tralvex
