/*
 * Finds the first byte of a range that a stop table marks. Build chooses once between a table walk
 * and SSE2 comparisons. It splits the table into a run of stopping bytes from 0 up and at most
 * kMostBytes others, then stores the matching Finder, which Find calls unless the inline path
 * applies. Every Finder returns the offset a byte-by-byte table look-up would give.
 */
#include "engine/runtime/stop_byte_search.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tralvex {

std::size_t StopByteSearch::FindByTable(const StopByteSearch& search, const char* data, std::size_t from,
                                        std::size_t to) {
  const std::uint8_t* table = search.table_;
  const auto stops = [table](char c) { return table[static_cast<unsigned char>(c)]; };
  std::size_t i = from;
  // Eight look-ups are ORed, so a block without a stop costs one branch. A block with a stop is
  // left unadvanced for the byte loop below, which finds the exact byte.
  while (i + 8 <= to) {
    const char* p = data + i;
    if ((stops(p[0]) | stops(p[1]) | stops(p[2]) | stops(p[3]) | stops(p[4]) | stops(p[5]) | stops(p[6]) |
         stops(p[7])) != 0)
      break;
    i += 8;
  }
  while (i < to && stops(data[i]) == 0) ++i;
  return i;
}

#if defined(__SSE2__)

// `Bytes` stopping bytes compared lane by lane, and with `Below` every byte
// up to lastBelow_ (an unsigned minimum that leaves the byte as it is).
template <int Bytes, bool Below>
std::size_t StopByteSearch::FindWide(const StopByteSearch& search, const char* data, std::size_t from,
                                     std::size_t to) {
  if constexpr (Bytes == 0 && !Below) {
    return to;
  } else {
    __m128i lanes[Bytes == 0 ? 1 : Bytes];
    for (int k = 0; k < Bytes; ++k)
      lanes[k] = _mm_load_si128(reinterpret_cast<const __m128i*>(search.lanes_[static_cast<std::size_t>(k)].data()));
    const __m128i lastBelow = _mm_load_si128(reinterpret_cast<const __m128i*>(search.lastBelow_.data()));
    // A bit for each of the sixteen bytes at p that stops.
    const auto stopping = [&](const char* p) {
      const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
      __m128i hits = Below ? _mm_cmpeq_epi8(_mm_min_epu8(x, lastBelow), x) : _mm_setzero_si128();
      for (int k = 0; k < Bytes; ++k) hits = _mm_or_si128(hits, _mm_cmpeq_epi8(x, lanes[k]));
      return static_cast<unsigned>(_mm_movemask_epi8(hits));
    };
    std::size_t i = from;
    for (; i + 16 <= to; i += 16) {
      const unsigned bits = stopping(data + i);
      if (bits != 0) return i + static_cast<std::size_t>(__builtin_ctz(bits));
    }
    if (i == to) return to;
    // With fewer than sixteen bytes in all, a load ending at `to` would start before data[0].
    if (to < 16) return FindByTable(search, data, i, to);
    // The last sixteen bytes before `to`, less those already searched.
    const std::size_t last = to - 16;
    // Example: from 0, to 20. The loop covers bytes 0 to 15, last is 4, and the shift by 12 keeps
    // the bits for bytes 16 to 19. A stop at byte 18 is bit 14, which becomes bit 2, giving 16 + 2
    // = 18.
    const unsigned bits = stopping(data + last) >> (i - last);
    return bits != 0 ? i + static_cast<std::size_t>(__builtin_ctz(bits)) : to;
  }
}

StopByteSearch::Finder StopByteSearch::WideFinder(int bytes, bool below) {
  static constexpr Finder kFinders[2][kMostBytes + 1] = {
      {&FindWide<0, false>, &FindWide<1, false>, &FindWide<2, false>, &FindWide<3, false>, &FindWide<4, false>,
       &FindWide<5, false>, &FindWide<6, false>},
      {&FindWide<0, true>, &FindWide<1, true>, &FindWide<2, true>, &FindWide<3, true>, &FindWide<4, true>,
       &FindWide<5, true>, &FindWide<6, true>},
  };
  return kFinders[below ? 1 : 0][bytes];
}

#else

StopByteSearch::Finder StopByteSearch::WideFinder(int, bool) { return &FindByTable; }

#endif

void StopByteSearch::Build(const std::uint8_t* table) {
  table_ = table;
  find_ = &FindByTable;
  inline_ = false;
  // The bytes from 0 up that all stop form the range below the bound.
  int bound = 0;
  while (bound < 256 && table[bound] != 0) ++bound;
  lastBelow_.fill(static_cast<std::uint8_t>(bound == 0 ? 0 : bound - 1));
  // Example: bytes 0 to 31 stopping plus two others give bound 32, lastBelow_ 31 and FindWide<2,
  // true>.
  int bytes = 0;
  for (int b = bound; b < 256; ++b) {
    if (table[b] == 0) continue;
    if (bytes == kMostBytes) return;  // too many: by the table
    lanes_[static_cast<std::size_t>(bytes++)].fill(static_cast<std::uint8_t>(b));
  }
  find_ = WideFinder(bytes, bound > 0);
#if defined(__SSE2__)
  // Unused inline lanes repeat the first byte, so InlineStops can compare four lanes and find
  // nothing extra.
  if (bound == 0 && bytes >= 1 && bytes <= kInlineBytes) {
    for (int k = bytes; k < kInlineBytes; ++k) lanes_[static_cast<std::size_t>(k)] = lanes_[0];
    inline_ = true;
  }
#endif
}

}  // namespace tralvex
