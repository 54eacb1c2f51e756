/*
 * Checks that the index built by ActiveSeparators and searched by MatchSeparator gives the same
 * statement as a plain scan of the statements. StatementOfFirstMatch is that scan: it takes the
 * statements in order and returns the first active separator found at the given position. The test
 * builds random statements, settings, text and nests from a fixed seed, then compares the two
 * answers at every byte of the text under three nests.
 */
#include <gtest/gtest.h>

#include <random>

#include "common/letter_case.h"
#include "engine/runtime/dialog.h"
#include "engine/runtime/separator_index.h"
#include "runtime_fixture.h"

namespace tralvex::runtime_test {
namespace {

// The separator match as the statements describe it: built afresh, in
// statement order, first match wins.
std::int32_t StatementOfFirstMatch(const std::string& text, std::size_t at) {
  const EngineState& s = State();
  const bool exact = s.settings.separator_case_sensetive;
  std::vector<std::string> seen;
  // Statements are 1-based. A result of 0 means no separator matches here.
  for (std::int32_t n = 1; n <= s.schema.statementCount(); ++n) {
    const EventStatement& e = s.schema.statements[n];
    // Only non-empty "s" statements are separators, so a "k" statement never matches.
    if (e.pattern.empty() || e.eventType != "s") continue;
    // Scope "g" is always active, scope "l" never becomes global, and any other scope becomes
    // global when separators_are_global is set. Otherwise the statement's nest must match the
    // current nest.
    const bool active = e.scope == "g" || (e.scope != "l" && s.settings.separators_are_global) ||
                        NestPatternMatches(s.nest, e.nest);
    if (!active) continue;
    const std::string separator = exact ? e.pattern : LowerCase(e.pattern);
    // A later statement with the same separator text, after case folding, is skipped, so the first
    // such statement is the only one that can match.
    if (std::find(seen.begin(), seen.end(), separator) != seen.end()) continue;
    seen.push_back(separator);
    // substr stops at the end of the text, so a separator that runs past the end never compares
    // equal.
    const std::string here = text.substr(at, separator.size());
    if ((exact ? here : LowerCase(here)) == separator) return n;
  }
  return 0;
}

class SeparatorIndexTest : public RuntimeFixture {};

TEST_F(SeparatorIndexTest, MatchesEqualTheStatementOrderScan) {
  // The pieces mix single bytes, two-byte sequences and a lone byte, so patterns can overlap or
  // split multi-byte text.
  const std::vector<std::string> pieces = {"a", "A", "b", "\xC3\xA9", "\xC3\x89", ";", "=", "==", "\xC3"};
  // A fixed seed makes every run build the same cases.
  std::mt19937 random(20261214);
  const auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
  for (int round = 0; round < 150; ++round) {
    // Resets the store each round, which clears the statements and the added state X.
    SetUp();
    const std::int32_t x = AddState("X");
    const std::int32_t states[] = {kRoot, x, kAny};
    const char* scopes[] = {"g", "l", "u"};
    for (std::size_t k = 0, count = 1 + pick(8); k < count; ++k) {
      std::string pattern;
      for (std::size_t p = 0, length = 1 + pick(3); p < length; ++p) pattern += pieces[pick(pieces.size())];
      std::vector<std::int32_t> nest = {states[pick(3)]};
      if (pick(2) == 0) nest.push_back(states[pick(3)]);
      // About one statement in five gets type "k", which the separator index must leave out.
      AddStatement(nest, pattern, pick(5) == 0 ? "k" : "s", {}, scopes[pick(3)]);
    }
    State().settings.separators_are_global = pick(2) == 0;
    State().settings.separator_case_sensetive = pick(2) == 0;
    std::string text;
    for (std::size_t p = 0, length = 1 + pick(12); p < length; ++p) text += pieces[pick(pieces.size())];
    for (int nests = 0; nests < 3; ++nests) {
      // The first pass uses the root alone. Later passes add kRoot or X on top, never kAny.
      SetNest(nests == 0 ? std::vector<std::int32_t>{kRoot} : std::vector<std::int32_t>{kRoot, states[pick(2)]});
      const SeparatorList& list = ActiveSeparators(State());
      for (std::size_t at = 0; at < text.size(); ++at) {
        const std::int32_t index = MatchSeparator(list, text, at);
        // A negative index means no match, which the reference reports as statement 0.
        const std::int32_t statement = index < 0 ? 0 : list.entries[static_cast<std::size_t>(index)].statement;
        ASSERT_EQ(statement, StatementOfFirstMatch(text, at)) << "round " << round << " at " << at;
      }
    }
  }
}

}  // namespace
}  // namespace tralvex::runtime_test
