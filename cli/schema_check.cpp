/*
 * Checks the schema and reports on it for the command-line runner: RunSchemaCheck prints every
 * diagnostic on standard error and sets the exit status from those marked as errors,
 * SchemaHasEndOfFreeText refuses a schema lacking the free-text end, and PrintFailureSummary
 * prints a run's first failure. Shown rewrites every file name before it is printed.
 */
#include "cli/schema_check.h"

#include <filesystem>
#include <iostream>
#include <system_error>

#include "common/file_io.h"
#include "tralvex/schema_check.h"

namespace tralvex::cli {

namespace {

// The schema by the name the user gave it; other files relative to the
// working directory when they lie below it.
std::string Shown(const RunnerOptions& o, const std::string& file) {
  // The schema's own file is shown by the name the user typed, not the resolved path.
  if (file == o.schema) return o.schemaAsGiven;
  std::error_code ec;
  const std::string cwd = std::filesystem::current_path(ec).string();
  // Example: with working directory "/home/a", "/home/a/x/y.sch" becomes "x/y.sch", while
  // "/home/ab/z" fails the separator test and stays whole.
  if (!ec && file.size() > cwd.size() + 1 && file.compare(0, cwd.size(), cwd) == 0 &&
      file[cwd.size()] == std::filesystem::path::preferred_separator) {
    return file.substr(cwd.size() + 1);
  }
  return file;
}

// A failure with no file comes from text, not a file; "-" as source means standard input.
std::string ShownText(const RunnerOptions& o) { return o.source == "-" ? "<stdin>" : "<text>"; }

}  // namespace

int RunSchemaCheck(const RunnerOptions& o) {
  const SchemaCheckResult result = CheckSchema(o.schema);
  bool errors = false;
  // Each diagnostic is copied, so renaming its file leaves the result untouched; warnings print
  // but do not change the exit status.
  for (SchemaDiagnostic d : result.diagnostics) {
    d.file = Shown(o, d.file);
    errors = errors || d.error;
    std::cerr << FormatDiagnostic(d) << "\n";
  }
  if (o.verbose) {
    for (const StatementPlace& s : result.statements) {
      std::cout << "statement " << s.statement << ": "
                << (s.file.empty() ? std::string("<built-in>") : Shown(o, s.file) + ":" + std::to_string(s.line)) << "\n";
    }
  }
  return errors ? kExitFailureReported : kExitOk;
}

bool SchemaHasEndOfFreeText(const RunnerOptions& o) {
  if (HasEndOfFreeText(read_f(o.schema))) return true;
  std::cerr << "tralvex: " << o.schemaAsGiven << ": " << MissingEndOfFreeTextMessage() << "; nothing converted\n";
  return false;
}

void PrintFailureSummary(const RunnerOptions& o, const std::optional<FailureSummary>& f) {
  if (o.quiet || !f) return;
  std::cerr << "tralvex: " << FormatFailureSummary(*f, f->file.empty() ? ShownText(o) : Shown(o, f->file)) << "\n";
}

}  // namespace tralvex::cli
