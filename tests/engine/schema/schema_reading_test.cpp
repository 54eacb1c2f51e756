// The one reading of a schema: the spans it finds, that it runs nothing,
// and that every place Check Schema reports lies in a span of the kind the
// report names.

#include "engine/schema/schema_reading.h"

#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/engine_state.h"
#include "engine/runtime/variables.h"
#include "schema_test_support.h"
#include "support/temp_folder.h"
#include "support/tricky_schemas.h"
#include "tralvex/schema_check.h"

namespace tralvex {
namespace {

using Kind = SchemaSpanKind;

// The 1-based position of LINE:COLUMN in a text whose lines end at LF.
Pos PositionOf(const std::string& text, std::int32_t line, std::int32_t column) {
  std::size_t at = 0;
  for (std::int32_t l = 1; l < line; ++l) at = text.find('\n', at) + 1;
  return static_cast<Pos>(at) + column;
}

// Reads the spans afresh on every call and returns the innermost kind at a 0-based offset, from a
// table sized by the text's length; at() throws for an offset outside it.
std::optional<Kind> InnermostAt(const std::string& text, std::size_t offset) {
  return InnermostKinds(ReadSchemaSpans(text), text.size()).at(offset);
}

TEST(SchemaReadingTest, SpansOfEachKindOfText) {
  // Free text up to the two backslashes, then a comment, two statements, an immediate action, a
  // quoted part whose missing close runs across a line end, the lone "|" end marker and source
  // text behind it.
  const std::string text =
      "free\n\\\\\n' note\n-r  \"(\".s  >paren  :\"[\\t\"\n    .w  .&\n|=x.1\nparen  .eot  :\"open\nswallowed\"  .&\n|\nsource";
  struct Case {
    const char* at;  // the first occurrence of this text
    std::size_t shift;
    Kind kind;
  };
  // Each case finds the first occurrence of at and adds shift to land on one byte. ".s" with shift
  // 1 tests the 's' after the dot, "' note" with shift 2 tests 'n' inside the comment, and "\"
  // .&" with shift 4 tests the '&' after the swallowed line.
  const Case cases[] = {
      {"free", 0, Kind::kFreeText},      {"\\\\", 0, Kind::kEndMarker},     {"' note", 2, Kind::kComment},
      {"-r", 0, Kind::kNestList},        {"\"(\"", 0, Kind::kQuoted},       {".s", 1, Kind::kEventPattern},
      {">paren", 1, Kind::kAction},      {"\\t", 1, Kind::kEscape},        {".w", 1, Kind::kEventPattern},
      {".&", 1, Kind::kAction},          {"|=x", 2, Kind::kImmediate},      {"\"open", 3, Kind::kUnterminated},
      {"swallowed", 2, Kind::kUnterminated}, {"\"  .&", 4, Kind::kAction}, {"|\n", 0, Kind::kEndMarker},
      {"source", 1, Kind::kSourceText},
  };
  for (const Case& c : cases) {
    const std::size_t offset = text.find(c.at) + c.shift;
    EXPECT_EQ(InnermostAt(text, offset), c.kind) << c.at;
  }
}

TEST(SchemaReadingTest, ReadingRunsNoImmediateAction) {
  // A newly reset engine gives a known variable store and action count to compare against after
  // reading.
  schema_test::ResetToNewEngine();
  const std::int32_t actions = State().schema.actionCount();
  // If anything ran, the assignment would set reading_test_x and the program block would add
  // actions. The body line "+n.1" reads as an action, while the lines "end_program" and
  // "|percept.HTML" read as immediate.
  const std::string text = "\\\\\n|=reading_test_x.5\n-r  .w  .&\n|program\n+n.1\nend_program\n|percept.HTML\n";
  const std::vector<SchemaSpan> spans = ReadSchemaSpans(text);
  EXPECT_TRUE(GetVariable("reading_test_x").empty());
  EXPECT_EQ(State().schema.actionCount(), actions);
  EXPECT_EQ(InnermostAt(text, text.find("+n.1")), Kind::kAction);
  EXPECT_EQ(InnermostAt(text, text.find("end_program")), Kind::kImmediate);
  EXPECT_EQ(InnermostAt(text, text.find("|percept")), Kind::kImmediate);
}

// A schema without the two backslashes is free text throughout.
TEST(SchemaReadingTest, WithoutTheEndOfFreeTextAllIsFreeText) {
  const std::string text = "-r  .w  .&\n";
  const std::vector<SchemaSpan> spans = ReadSchemaSpans(text);
  ASSERT_EQ(spans.size(), 1u);
  EXPECT_EQ(spans[0].kind, Kind::kFreeText);
  // Span ends are 1-based and exclusive, so one span over all n bytes ends at n + 1.
  EXPECT_EQ(spans[0].end, static_cast<Pos>(text.size()) + 1);
}

class TrickySchemaTest : public ::testing::TestWithParam<testing_support::TrickySchema> {};

// Compiles the schema from disk through CheckSchema and reads the same text for spans. Each
// diagnostic's line and column become a 1-based position, which must fall in some half-open span
// [start, end) of a kind that KindsNamed gives for it.
TEST_P(TrickySchemaTest, CheckSchemaPlacesLieInSpansOfTheKindTheyName) {
  const testing_support::TempFolder folder;
  const std::string path = folder / "schema.sch";
  testing_support::WriteTrickySchema(folder.path(), "schema.sch", GetParam().text);
  const SchemaCheckResult check = CheckSchema(path);
  const std::string& text = GetParam().text;
  const std::vector<SchemaSpan> spans = ReadSchemaSpans(text);
  int compared = 0;
  for (const SchemaDiagnostic& d : check.diagnostics) {
    if (d.file != path) continue;  // an included file's own places
    ++compared;
    const Pos at = PositionOf(text, d.line, d.column);
    bool found = false;
    for (const SchemaSpan& span : spans)
      for (const Kind kind : testing_support::KindsNamed(d)) found = found || (span.start <= at && at < span.end && span.kind == kind);
    EXPECT_TRUE(found) << FormatDiagnostic(d);
  }
  // Fails a table entry whose diagnostics all belong to included files, because the loop would
  // otherwise pass with nothing checked.
  EXPECT_GT(compared, 0);
}

INSTANTIATE_TEST_SUITE_P(Table, TrickySchemaTest, ::testing::ValuesIn(testing_support::TrickySchemas()),
                         [](const ::testing::TestParamInfo<testing_support::TrickySchema>& info) {
                           std::string name;
                           // gtest accepts only letters, digits and underscores in parameter
                           // names, so every other character of the schema's name becomes '_'.
                           for (const char c : std::string(info.param.name))
                             name += std::isalnum(static_cast<unsigned char>(c)) != 0 ? c : '_';
                           return name;
                         });

}  // namespace
}  // namespace tralvex
