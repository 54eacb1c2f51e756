/*
 * Compiles 400 random texts built from schema punctuation, digits, blanks and a few keyword
 * fragments, resetting the state before each one. Each text may compile or fail, but afterwards
 * every statement must keep a nonempty nest and an ordered action range inside the action table.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "engine/core/engine_state.h"
#include "schema_test_support.h"

namespace tralvex {
namespace {

using schema_test::CompileText;

class CompileFuzzTest : public schema_test::SchemaTest {};

// Texts made of the schema's own marks in any order must compile or fail
// with a report, and never leave the tables inconsistent.
TEST_F(CompileFuzzTest, MalformedSchemasEndCleanly) {
  const std::string alphabet = "ab.,:+*=<>|'\"\\$ \t\r\n0123456789-";
  const std::string words[] = {"program", "end_program", "|program\n", "65", "..", " . ", "=3", "<2,x", "\\999"};
  // A fixed seed makes every run compile the same texts, so a failing text printed by an assertion
  // can be replayed.
  std::mt19937 random(20240611);
  for (int round = 0; round < 400; ++round) {
    Reset();
    std::string text;
    const int length = static_cast<int>(random() % 80);
    for (int i = 0; i < length; ++i) {
      if (random() % 8 == 0) {
        text += words[random() % std::size(words)];
      } else {
        text += alphabet[random() % alphabet.size()];
      }
    }
    CompileText(text);
    const CompiledSchema& schema = State().schema;
    for (std::int32_t n = 1; n <= schema.statementCount(); ++n) {
      const EventStatement& s = schema.statements[static_cast<std::size_t>(n)];
      ASSERT_FALSE(s.nest.empty()) << text;
      ASSERT_LE(s.lastAction, schema.actionCount()) << text;
      // Statements without actions hold 0 at both ends, so this check holds for them too.
      ASSERT_LE(s.firstAction, s.lastAction) << text;
    }
    // The cursor may end at most two positions past the text's length.
    ASSERT_LE(State().cursor.position, static_cast<Pos>(text.size()) + 2) << text;
  }
}

}  // namespace
}  // namespace tralvex
