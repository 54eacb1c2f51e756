#include "engine/runtime/stop_byte_search.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace tralvex {
namespace {

using Table = std::array<std::uint8_t, 256>;

Table TableOf(std::initializer_list<int> bytes, int below = 0) {
  Table table{};
  for (int b = 0; b < below; ++b) table[static_cast<std::size_t>(b)] = 4;
  for (int b : bytes) table[static_cast<std::size_t>(b)] = 2;
  return table;
}

std::size_t ByteByByte(const Table& table, const std::string& text, std::size_t from, std::size_t to) {
  while (from < to && table[static_cast<unsigned char>(text[from])] == 0) ++from;
  return from;
}

// Every stop table shape the scan makes (a few separators, native
// separators below a bound with a few more, too many for the wide search,
// none, all), on texts of every length up to a few blocks, from every start
// to every end: the answer is always that of a byte-by-byte look-up.
TEST(StopByteSearchTest, AnswersAsTheTableDoes) {
  std::vector<Table> tables = {
      TableOf({'*', '#', '\n'}),
      TableOf({' ', '\n', '.', ','}),
      TableOf({0x00, 0xff, '"'}),
      TableOf({'"', '*'}, 33),
      TableOf({}, 33),
      TableOf({'a', 'b', 'c', 'd', 'e', 'f'}),
      TableOf({'a', 'b', 'c', 'd', 'e', 'f', 'g'}),
      TableOf({'a', 'e', 0x80}, 10),
      TableOf({}),
      TableOf({}, 256),
  };
  std::mt19937 random(25);
  // Mostly bytes that continue a word, with the stopping candidates mixed in.
  const std::string alphabet = std::string("xyzw") + "*#\n .,\"aeg" + std::string(1, '\0') + "\x80\xff\x01 ";
  for (const Table& table : tables) {
    StopByteSearch search;
    search.Build(table.data());
    for (int round = 0; round < 40; ++round) {
      const std::size_t length = random() % 70;
      std::string text;
      for (std::size_t k = 0; k < length; ++k) {
        const bool plain = random() % 8 != 0;
        text += plain ? 'q' : alphabet[random() % alphabet.size()];
      }
      for (std::size_t from = 0; from <= length; ++from)
        for (std::size_t to = from; to <= length; ++to)
          ASSERT_EQ(search.Find(text.data(), from, to), ByteByByte(table, text, from, to))
              << "text of " << length << " bytes, from " << from << " to " << to;
    }
  }
}

// A stop found in the last block of a run that does not fill whole blocks,
// where the search reads the last sixteen bytes again.
TEST(StopByteSearchTest, FindsTheStopInAnUnevenLastBlock) {
  const Table table = TableOf({'*'});
  StopByteSearch search;
  search.Build(table.data());
  for (std::size_t at = 0; at < 40; ++at) {
    std::string text(40, 'q');
    text[at] = '*';
    for (std::size_t from = 0; from <= at; ++from) EXPECT_EQ(search.Find(text.data(), from, 40), at);
    for (std::size_t from = at + 1; from <= 40; ++from) EXPECT_EQ(search.Find(text.data(), from, 40), 40u);
  }
}

}  // namespace
}  // namespace tralvex
