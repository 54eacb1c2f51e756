#pragma once

// The command line of the runner: options, validation, absolute paths.

#include <optional>
#include <string>
#include <vector>

namespace tralvex::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailureReported = 1;
inline constexpr int kExitUsage = 2;

// The most workers --jobs may ask for: each has an engine, a compiled schema
// and a thread of its own, and more than a few per core gain nothing.
inline constexpr unsigned kMaxJobs = 256;

struct RunnerOptions {
  std::string schema;                  // absolute
  std::string schemaAsGiven;           // as written on the command line
  std::optional<std::string> source;   // absolute path, or "-" for standard input
  std::optional<std::string> text;     // --text
  std::string name;                    // --name, as given
  std::optional<std::string> result;   // --result FILE, "-" = standard output
  std::vector<std::string> variables;  // --var, in order
  std::optional<std::string> console;  // --console FILE, "-" = standard output
  bool quiet = false;
  bool web = false;
  bool debug = false;
  bool listing = false;
  bool noSave = false;
  unsigned jobs = 1;                      // --jobs, 0 = one per core
  std::optional<std::string> filesFrom;  // --files-from FILE, "-" = standard input
  bool nullSeparated = false;            // -0: the list's paths end with NUL bytes
  bool check = false;    // --check: compile and diagnose only
  bool verbose = false;  // --verbose: with --check, every statement's place

  // The source text comes from standard input or --text, not from disk.
  bool SourceIsScreenText() const { return text.has_value() || source == "-"; }
};

struct ParsedCommandLine {
  std::optional<RunnerOptions> options;  // empty: exit with exitCode
  int exitCode = kExitOk;
};

// Parses and checks the command line. Help and version are printed on
// standard output; a usage error or a missing path gives one line on
// standard error and exit status 2.
ParsedCommandLine ParseCommandLine(int argc, char** argv, const std::string& version);

}  // namespace tralvex::cli
