// CheckSchema on a caller's engine: a run of that engine, whose host's
// events run during the check, quiet on the console and in message boxes.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/recording_host.h"
#include "support/long_schema.h"
#include "tralvex/converter_engine.h"
#include "tralvex/schema_check.h"

namespace tralvex {
namespace {

using testing::RecordingSink;
using testing::ScriptedHost;

using testing_support::LongSchema;

std::string Lines(const SchemaCheckResult& result) {
  std::string text;
  for (const SchemaDiagnostic& d : result.diagnostics) text += FormatDiagnostic(d) + "\n";
  return text;
}

TEST(SchemaCheckOnAnEngine, GivesTheReportOfTheCheckAloneWithoutConsoleOrBoxes) {
  const std::string schema = LongSchema();
  const SchemaCheckResult alone = CheckSchema("long.sch", schema);
  ASSERT_NE(Lines(alone).find("long.sch:903:10: error: Unknown action type: 'zz'"), std::string::npos)
      << Lines(alone);

  ConverterEngine engine;
  RecordingSink sink;
  ScriptedHost host;
  engine.give_write_method(&sink, "D");
  engine.SetHost(&host);
  sink.Clear();
  const SchemaCheckResult bound = CheckSchema(engine, "long.sch", schema);
  EXPECT_EQ(Lines(bound), Lines(alone));
  EXPECT_EQ(bound.statements.size(), alone.statements.size());
  EXPECT_GT(host.eventCalls, 0);  // the host's events ran during the check
  EXPECT_TRUE(host.boxes.empty());
  EXPECT_EQ(sink.desktop, "");
  EXPECT_TRUE(sink.unshown.empty());
  // The bindings are the engine's again.
  engine.PrintRunTimeHelp();
  EXPECT_NE(sink.desktop, "");
}

TEST(SchemaCheckOnAnEngine, AStopFromTheHostEndsTheCheckEarly) {
  const std::string schema = LongSchema();
  const std::size_t whole = CheckSchema("long.sch", schema).statements.size();
  ConverterEngine engine;
  RecordingSink sink;
  engine.give_write_method(&sink, "D");
  ScriptedHost host([&engine](int) { engine.command_stop(); });
  engine.SetHost(&host);
  const SchemaCheckResult stopped = CheckSchema(engine, "long.sch", schema);
  EXPECT_GE(host.eventCalls, 1);
  EXPECT_LT(stopped.statements.size(), whole);
  EXPECT_EQ(Lines(stopped).find("'zz'"), std::string::npos);
}

}  // namespace
}  // namespace tralvex
