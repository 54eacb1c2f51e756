#pragma once

// The four routines that move the compiler from one schema item to the next.

#include <string>

namespace tralvex {

inline constexpr int kReadLineEnd = 10;
inline constexpr int kReadEnd = 13;
inline constexpr int kReadStop = 9;

struct ReadResult {
  std::string character;  // the significant character, LF, or empty
  bool stop = false;
};

// A character code (left at the position), 10, 13 or 9.
int NextSchemaChar();
ReadResult ReadSchemaChar();
ReadResult SkipBetweenItems();
int SkipSchemaLines();

}  // namespace tralvex
