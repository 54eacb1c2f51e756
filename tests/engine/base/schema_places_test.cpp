/*
 * Compiles small schemas in a fresh engine and checks the source places recorded for them. Each
 * nest list, clause and action gets a file index, a line and a column, and the file names sit in a
 * table that Named looks up. Lines from an included file carry that file's own path and line
 * numbers. Quoted texts spanning line ends are listed, and mapping is off once compilation ends.
 */
#include "engine/base/schema_places.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/base/engine_state.h"
#include "support/temp_folder.h"
#include "tralvex/converter_engine.h"

namespace tralvex {
namespace {

using testing_support::TempFolder;

// Keeps every default OutputSink behaviour; compiling needs a bound console, but its output is
// never checked.
class NullSink : public OutputSink {};

struct Place {
  std::string file;
  std::int32_t line;
  std::int32_t column;
  bool operator==(const Place&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Place& p) { return out << p.file << ":" << p.line << ":" << p.column; }

// at() throws if a recorded file index lies outside the file table.
Place Named(const SourcePlace& place) {
  const SchemaPlaces& places = State().places;
  return {places.files.at(static_cast<std::size_t>(place.file)), place.line, place.column};
}

// Compiles `schema` as the file `path` in a new engine.
void Compile(const std::string& path, const std::string& schema) {
  ConverterEngine engine;
  NullSink sink;
  engine.give_write_method(&sink, "D");
  engine.Go(path, schema, "N", "N");
}

TEST(SchemaPlaces, NestListsClausesAndActionsKeepTheirFileLineAndColumn) {
  TempFolder folder;
  const std::string path = folder / "schema.txt";
  // The action mark at the end of a line continues the clause on the next one.
  Compile(path, "Free text.\r\n\\\\\r\n-r  x.w  :a  .&\r\n\r\n    .eot  :\r\n          :b\r\n");
  const SchemaPlaces& places = State().places;
  ASSERT_EQ(State().schema.statementCount(), 4);
  EXPECT_EQ(places.nestLists[1].file, 0);  // the built-in statements have no file
  EXPECT_EQ(Named(places.nestLists[3]), (Place{path, 3, 1}));
  EXPECT_EQ(Named(places.clauses[3]), (Place{path, 3, 5}));
  EXPECT_EQ(Named(places.clauses[4]), (Place{path, 5, 5}));
  const EventStatement& first = State().schema.statements[3];
  EXPECT_EQ(Named(places.actions[static_cast<std::size_t>(first.firstAction)]), (Place{path, 3, 10}));
  EXPECT_EQ(Named(places.actions[static_cast<std::size_t>(first.lastAction)]), (Place{path, 3, 14}));
  const EventStatement& second = State().schema.statements[4];
  EXPECT_EQ(Named(places.actions[static_cast<std::size_t>(second.firstAction)]), (Place{path, 6, 11}));
}

TEST(SchemaPlaces, IncludedLinesAreNamedByTheirOwnFileAndTheRestShifts) {
  TempFolder folder;
  std::ofstream(folder / "part.txt", std::ios::binary) << "    y.w  :c\n    z.w  :d\n";
  const std::string path = folder / "schema.txt";
  Compile(path, "\\\\\n-r  x.w  :a\n|INCL.\"" + (folder / "part.txt") + "\"\n    .eot  .end\n");
  const SchemaPlaces& places = State().places;
  ASSERT_EQ(State().schema.statementCount(), 6);
  EXPECT_EQ(Named(places.clauses[3]), (Place{path, 2, 5}));
  EXPECT_EQ(Named(places.clauses[4]), (Place{folder / "part.txt", 1, 5}));
  EXPECT_EQ(Named(places.clauses[5]), (Place{folder / "part.txt", 2, 5}));
  EXPECT_EQ(Named(places.clauses[6]), (Place{path, 4, 5}));
}

TEST(SchemaPlaces, AQuotedTextOverLineEndsIsNoted) {
  TempFolder folder;
  Compile(folder / "schema.txt", "\\\\\n-r  x.w  \"a\nb\nc\"  .&\n    .eot  .end\n");
  ASSERT_EQ(State().places.longQuotes.size(), 1u);
  const LongQuote& quote = State().places.longQuotes[0];
  EXPECT_EQ(quote.opened.line, 2);
  EXPECT_EQ(quote.opened.column, 10);
  EXPECT_EQ(quote.lines, 2);
  EXPECT_EQ(quote.closingLine, 4);
  EXPECT_TRUE(quote.closed);
}

// After Go returns, PlaceAt gives file index 0, the same index the built-in statements carry.
TEST(SchemaPlaces, NothingIsMappedOutsideACompilation) {
  TempFolder folder;
  Compile(folder / "schema.txt", "\\\\\n-r  x.w  :a\n    .eot  .end\n");
  EXPECT_FALSE(State().places.mapping);
  EXPECT_EQ(PlaceAt(1).file, 0);
}

}  // namespace
}  // namespace tralvex
