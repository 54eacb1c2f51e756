#pragma once

// The engine calls behind the Python module, free of Python: compiling a
// schema and converting, each telling whether the call ended in a failure.

#include <cstdint>
#include <optional>
#include <string>

#include "tralvex/converter_engine.h"
#include "tralvex/schema_check.h"

namespace tralvex::python {

// A failure that a call ended in: a failure report (or a result write that
// failed) while compiling the schema or converting.
struct CallFailure {
  bool inSchema = false;
  bool refused = false;  // refused before the engine was called

  std::int32_t number = 0;
  std::string description;
  // Where it happened, when this was the engine's first failure (the engine
  // keeps the place of its first failure only). Number 0 with a place: the
  // engine stopped on one of its limits without a failure report.
  std::optional<FailureSummary> place;
};

// The failure counts of an engine before a call.
struct FailureCounts {
  std::int32_t reports = 0;
  std::int32_t failedWrites = 0;
  bool firstFailureNoted = false;  // a failure, or a stop on a limit, has been noted
};
FailureCounts CountsOf(const ConverterEngine& engine);
// The failure the engine reported since `before`, if any.
std::optional<CallFailure> FailureSince(const ConverterEngine& engine, const FailureCounts& before, bool inSchema);

// The first text an engine gets is its schema: these compile it (from a
// file, or from a text named `name`, "<schema>" when empty) and refuse a schema that lacks the end
// of its free text, which would make the engine read the next text as the
// schema.
std::optional<CallFailure> CompileSchemaFile(ConverterEngine& engine, const std::string& path);
std::optional<CallFailure> CompileSchemaText(ConverterEngine& engine, std::string text, const std::string& name);
// Converts a text held in memory; `result` receives the result text, also
// when the conversion failed.
std::optional<CallFailure> ConvertText(ConverterEngine& engine, std::string text, const std::string& name,
                                       std::string& result);
// Converts a file or a folder tree from disk; `result` receives the result
// text of the last file converted.
std::optional<CallFailure> ConvertPath(ConverterEngine& engine, const std::string& path, bool save, std::string& result);

}  // namespace tralvex::python
