#pragma once

// The search of a long run of text for the next byte that stops the scan.
// Where the machine has SSE2 and the stopping bytes are few (every byte
// below a bound, as native separators are, and up to kMostBytes others), it
// tests sixteen bytes at a time; otherwise it looks each byte up in the
// stop table, eight at a time. Both answer exactly as a byte-by-byte look-up
// in the table does. Up to kInlineBytes bytes and no bound, the most common
// case, are searched inline, so the scan makes no call for them.

#include <array>
#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tralvex {

class StopByteSearch {
 public:
  static constexpr int kMostBytes = 6;
  static constexpr int kInlineBytes = 4;

  // `table`: 256 entries, nonzero for a byte that stops; it must stay where
  // it is, unchanged, for as long as the search is used.
  void Build(const std::uint8_t* table);

  // The first offset in [from, to) whose byte stops, else `to`; data[0] up
  // to data[to - 1] must be readable.
  std::size_t Find(const char* data, std::size_t from, std::size_t to) const {
#if defined(__SSE2__)
    if (inline_ && to >= 16) {
      for (; from + 16 <= to; from += 16) {
        const unsigned bits = InlineStops(data + from);
        if (bits != 0) return from + static_cast<std::size_t>(__builtin_ctz(bits));
      }
      if (from == to) return to;
      // The last sixteen bytes before `to`, less those already searched.
      const std::size_t last = to - 16;
      const unsigned bits = InlineStops(data + last) >> (from - last);
      return bits != 0 ? from + static_cast<std::size_t>(__builtin_ctz(bits)) : to;
    }
#endif
    return find_(*this, data, from, to);
  }

 private:
  using Finder = std::size_t (*)(const StopByteSearch&, const char*, std::size_t, std::size_t);

  static std::size_t FindByTable(const StopByteSearch& search, const char* data, std::size_t from, std::size_t to);
  template <int Bytes, bool Below>
  static std::size_t FindWide(const StopByteSearch& search, const char* data, std::size_t from, std::size_t to);
  static Finder WideFinder(int bytes, bool below);
#if defined(__SSE2__)
  // A bit for each of the sixteen bytes at p that is one of the first
  // kInlineBytes lanes (unused lanes repeat the first byte).
  unsigned InlineStops(const char* p) const {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const auto is = [&](std::size_t k) {
      return _mm_cmpeq_epi8(x, _mm_load_si128(reinterpret_cast<const __m128i*>(lanes_[k].data())));
    };
    const __m128i hits = _mm_or_si128(_mm_or_si128(is(0), is(1)), _mm_or_si128(is(2), is(3)));
    return static_cast<unsigned>(_mm_movemask_epi8(hits));
  }
#endif

  const std::uint8_t* table_ = nullptr;
  Finder find_ = &FindByTable;
  bool inline_ = false;  // InlineStops answers
  // Each stopping byte, and the last byte of the range below the bound,
  // repeated in sixteen lanes.
  alignas(16) std::array<std::array<std::uint8_t, 16>, kMostBytes> lanes_{};
  alignas(16) std::array<std::uint8_t, 16> lastBelow_{};
};

}  // namespace tralvex
