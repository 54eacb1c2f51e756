#pragma once

// The compiler's side of the schema reading: what the reading finds is
// compiled into the engine store, immediate actions run, and the places of
// what was written are noted for diagnostics.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/engine_state.h"
#include "engine/schema/schema_reading.h"

namespace tralvex {

// What the compiler remembers for the report when a clause's actions fail.
struct ClauseContext {
  bool readingActions = false;
  Pos actionStart = 0;
};

class CompileHost : public SchemaReadingHost {
 public:
  explicit CompileHost(ClauseContext& context) : context_(context) {}

  bool QuotedTextYields() const override { return true; }
  void Yield() override;
  bool StepGate() override;
  bool EndOfText() const override;
  void SetEndOfText() override;
  void Span(const SchemaSpan& span) override;

  void BeforeStatement(Pos position) override;
  void NestListAt(Pos position) override;
  void NestList(const Cluster& list) override;
  void BeforeClause(Pos position) override;
  void Clause(Pos position) override;
  void EventPattern(const Cluster& pattern) override;
  void ClauseRead() override;
  void ReadingActions(bool reading) override { context_.readingActions = reading; }
  void BeforeAction(Pos position) override;
  void ActionAt(Pos position) override;
  void NestChange(int c, const Cluster& list) override;
  void Action(const std::string& kind, Cluster& cluster) override;

  void ImmediateBegin(Pos position) override;
  void ImmediateEnd() override;
  int EndMarker() override;
  int Command(const Cluster& cluster) override;
  void ProgramBlock(const std::string& name) override;
  void ProgramLine(const Cluster& line) override;
  void ProgramBlockUnended(Pos opened) override;
  void EmptyProgramLine() override;

 private:
  ClauseContext& context_;
  std::vector<std::int32_t> nest_;  // the nest pattern of the statement being read
};

// The reading of the current text from the current position with the
// engine's alphabet.
SchemaReading EngineReading(SchemaReadingHost& host);

// `read` (SchemaReading&) on the current text, outside a compilation.
template <typename Read>
auto WithEngineReading(Read&& read) {
  ClauseContext context;
  CompileHost host(context);
  SchemaReading reading = EngineReading(host);
  return read(reading);
}

}  // namespace tralvex
