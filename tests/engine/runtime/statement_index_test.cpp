/*
 * Checks that CandidateStatements returns, for every token type, exactly the statements a plain
 * type test accepts, in compiled order, over fifty random schemas of root statements. Each type is
 * asked twice, so the second answer must match the first.
 */
#include <gtest/gtest.h>

#include <random>

#include "engine/runtime/statement_index.h"
#include "runtime_fixture.h"

namespace tralvex::runtime_test {
namespace {

// The type test of recognition, applied to every statement in order.
std::vector<std::int32_t> StatementsPassingTheTypeTest(const std::string& tokenType) {
  std::vector<std::int32_t> passing;
  const CompiledSchema& schema = State().schema;
  for (std::int32_t n = 1; n <= schema.statementCount(); ++n) {
    const std::string& t = schema.statements[n].eventType;
    // An event type starting with ':' is a list that passes whenever tokenType occurs anywhere in
    // it. For example, ":w:id:" passes "w", "id" and also "i". Since find("") returns 0, every
    // list passes the empty type.
    const bool list = !t.empty() && t[0] == ':' && t.find(tokenType) != std::string::npos;
    // "a", "?" and "l" pass every token type.
    if (t == tokenType || t == "a" || t == "?" || t == "l" || list) passing.push_back(n);
  }
  return passing;
}

class StatementIndexTest : public RuntimeFixture {};

TEST_F(StatementIndexTest, CandidatesEqualTheTypeTestInCompiledOrder) {
  const std::vector<std::string> types = {"w", "s", "id", "a", "l", "?", ":w:id:", ":s", "eot", "bot", "i", ""};
  // A fixed seed makes a failing round reproducible.
  std::mt19937 random(1214);
  for (int round = 0; round < 50; ++round) {
    // SetUp is called again so each round starts from an empty schema.
    SetUp();
    for (int k = 0, count = 1 + static_cast<int>(random() % 30); k < count; ++k)
      AddStatement({kRoot}, "", types[random() % types.size()]);
    for (const std::string& tokenType : types) {
      ASSERT_EQ(CandidateStatements(State(), tokenType), StatementsPassingTheTypeTest(tokenType))
          << "round " << round << " type " << tokenType;
      ASSERT_EQ(CandidateStatements(State(), tokenType), StatementsPassingTheTypeTest(tokenType));  // cached answer
    }
  }
}

}  // namespace
}  // namespace tralvex::runtime_test
