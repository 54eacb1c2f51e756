#pragma once

#include <string>

namespace tralvex {

// Reads one token at the current position into the token text and type;
// a non-empty upTo reads the text up to that string.
void FindToken(const std::string& upTo);

}  // namespace tralvex
