#pragma once

// Checking a schema before any run: compile it and say, in one line each,
// what is wrong and where (file, line, column).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tralvex/export.h"

namespace tralvex {

class ConverterEngine;

struct SchemaDiagnostic {
  std::string file;  // as the engine read it (INCL'd files by their own path)
  std::int32_t line = 0;
  std::int32_t column = 0;
  bool error = false;  // else a warning
  std::string message;
};

// Where an event statement (one clause) was written.
struct StatementPlace {
  std::int32_t statement = 0;
  std::string file;  // empty for the engine's built-in statements
  std::int32_t line = 0;
};

struct SchemaCheckResult {
  std::vector<SchemaDiagnostic> diagnostics;  // sorted by file, line and column
  std::vector<StatementPlace> statements;     // every compiled statement, in order
};

// A schema text needs two adjacent backslashes to end its free text;
// without them a first run would read the next text as the schema.
TRALVEX_API bool HasEndOfFreeText(const std::string& schemaText);
// The message for a schema text without them.
TRALVEX_API std::string MissingEndOfFreeTextMessage();

// "FILE:LINE:COL: error: message" (or "warning:").
TRALVEX_API std::string FormatDiagnostic(const SchemaDiagnostic& diagnostic);

// Compiles the schema at `path` as a run's first Go does (from disk, saving
// nothing; with `text`, that text stands for the file's content) in a
// fresh engine store of the calling thread, and checks it.
TRALVEX_API SchemaCheckResult CheckSchema(const std::string& path, const std::optional<std::string>& text = std::nullopt);
// The same in the store of `engine` as that store stands (a new engine
// checks the schema alone), from any thread (refused with kErrEngineBusy, as
// the engine's calls are, while a call on that store runs on another
// thread). The check is a run of that engine: its host's events run between
// the compiler's steps, so that command_stop, a suspension or a step asked
// there acts on it, and a stop ends it early with what was compiled until
// then. It shows no message box and writes nothing to the engine's console:
// its findings are the diagnostics.
TRALVEX_API SchemaCheckResult CheckSchema(ConverterEngine& engine, const std::string& path,
                                          const std::optional<std::string>& text = std::nullopt);

// The first failure of the runs since the engine store was created: the
// place of the failing schema action or compilation where there is one,
// else the file and line of the text being converted.
// FirstFailure(engine) reads the store of `engine`, from any thread (refused
// with kErrEngineBusy, as the engine's calls are, while a call on that store
// runs on another thread); FirstFailure() reads the calling thread's own
// store, which is that of the engines created on the thread.
struct FailureSummary {
  std::int32_t number = 0;  // 0: the engine stopped on a limit without a failure report
  std::string description;
  std::string file;
  std::int32_t line = 0;
  std::string state;
  std::string event;
  std::int64_t position = 0;
  std::int32_t column = 0;  // in the schema line; 0 when unknown
};
TRALVEX_API std::optional<FailureSummary> FirstFailure(const ConverterEngine& engine);
TRALVEX_API std::optional<FailureSummary> FirstFailure();
// The failure in one line, the file shown as `shownFile`:
// "FILE:LINE: exception N description (state S, event E, text position P)"
// (": stopped: description" for a stop on a limit, which has no number).
TRALVEX_API std::string FormatFailureSummary(const FailureSummary& failure, const std::string& shownFile);

}  // namespace tralvex
