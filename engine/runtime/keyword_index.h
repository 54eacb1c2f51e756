#pragma once

// The keyword patterns of the "k" statements, for the per-token loop. The
// index is rebuilt only when the schema or the case setting changes, and
// every answer equals that of a scan over the statements.

#include <string_view>

namespace tralvex {

// True when some "k" statement's pattern equals the word. The word is given
// in lower case unless keyword_case_sensetive is on.
bool IsKeyword(std::string_view comparedWord);
// True when some keyword pattern is expanded at every test.
bool KeywordsNeedExpansion();

}  // namespace tralvex
