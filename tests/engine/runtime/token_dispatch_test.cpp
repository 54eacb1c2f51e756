#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/runtime/runtime_caches.h"
#include "engine/runtime/token_dispatch.h"
#include "runtime_fixture.h"

namespace tralvex::runtime_test {
namespace {

class TokenDispatchTest : public RuntimeFixture {};

// Flips the case of some ASCII letters.
std::string MixCase(const std::string& text, std::mt19937& random) {
  std::string mixed = text;
  for (char& c : mixed) {
    if (random() % 2 == 0) continue;
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    else if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  return mixed;
}

// The table of a span answers every token as the test of its candidates one
// by one does: literal patterns of one and more bytes, in and out of case,
// non-ASCII letters, repeated patterns, an "always" candidate after the
// literals, and deeper nest patterns or expanded patterns that end what the
// table may settle.
TEST_F(TokenDispatchTest, TableAnswersAsTheCandidatesInOrder) {
  const std::vector<std::string> patterns = {"a",  "A",   "b",     "ab",    "Ab",   "abc",  "ABC", "x",
                                             ";",  "\xC3\x89", "\xC3\xA9", "\xC3\xA9t\xC3\xA9", "tower", "TOWER",
                                             "kw0001", "kw0002", "kw0010", "kw0100", "\xFF", "\x01"};
  std::mt19937 random(2512);
  for (int round = 0; round < 200; ++round) {
    SetUp();
    const std::int32_t other = AddState("other");
    State().settings.word_case_sensetive = random() % 2 == 0;
    for (int k = 0, count = 1 + static_cast<int>(random() % 40); k < count; ++k) {
      const std::string& pattern = patterns[random() % patterns.size()];
      switch (random() % 12) {
        case 0: AddStatement({kRoot}, "", "a"); break;
        case 1: AddStatement({kAny, kRoot}, pattern, "w"); break;
        case 2: AddStatement({other}, pattern, "w"); break;
        case 3: AddStatement({kRoot}, "", "w"); break;
        case 4: AddStatement({kRoot}, pattern, "w", {}, "u", true); break;
        default: AddStatement({kRoot}, pattern, "w"); break;
      }
    }
    SetNest({kRoot, kRoot});
    const EngineState& s = State();
    RuntimeCaches& caches = CachesOf(s);
    const KindCases cases = KindCasesOf(s.settings);
    caches.dispatch.Hold(s, CurrentDecodedRows(s), cases);
    const CandidateSpan* span = caches.dispatch.SpanOf(s, CurrentDecodedRows(s), TokenKind::Word);
    ASSERT_NE(span, nullptr);
    const bool exact = cases[static_cast<std::size_t>(TokenKind::Word)];
    std::string lowered;
    std::vector<std::string> tokens = patterns;
    for (const std::string& pattern : patterns) tokens.push_back(MixCase(pattern, random));
    tokens.insert(tokens.end(), {"zz", "q", "abcd", "kw0003", "\xC3", "towe"});
    for (const std::string& token : tokens) {
      ASSERT_EQ(FirstMatch(s, *span, exact, token, lowered), FirstMatchFrom(s, *span, 0, exact, token))
          << "round " << round << " token `" << token << "` exact " << exact;
    }
  }
}

}  // namespace
}  // namespace tralvex::runtime_test
