/*
 * Parses the runner's command line with CLI11 and checks what CLI11 cannot. Options are bound to
 * local strings, so count() tells an option given empty from one not given, and only given ones
 * fill the optional fields of RunnerOptions. After parsing, the schema and any SOURCE other than
 * "-" must exist and are made absolute. --jobs is range-checked, and --files-from and -0 are
 * checked against each other and against the source. Each failure prints one line and yields
 * status 2 with no options.
 */
#include "cli/options.h"

#include "cli/message_text.h"

#include <CLI/CLI.hpp>
#include <filesystem>
#include <optional>
#include <string>
#include <iostream>
#include <system_error>

namespace tralvex::cli {

namespace {

constexpr const char* kFooter =
    "SOURCE is a file or folder converted from disk (results go to RESULT_FILES beside it),\n"
    "or '-' to convert standard input. The console goes to standard error unless --console\n"
    "or --quiet says otherwise.\n"
    "Exit status: 0 no failure reported, 1 a failure report ended a text or stopped the run,\n"
    "2 usage error, missing SCHEMA/SOURCE, or a SCHEMA without the end of its free text (\\\\),\n"
    "130/143 stopped by SIGINT/SIGTERM. With --check: 0 no errors, 1 errors, 2 usage.";

// Returning no options tells main to exit with kExitUsage.
ParsedCommandLine UsageError(const std::string& message) {
  std::cerr << "tralvex: " << message << "\n";
  return ParsedCommandLine{std::nullopt, kExitUsage};
}

// Absolute against the working directory, without "." or ".." parts and
// without a trailing separator, so that the last element names the entry.
std::optional<std::string> AbsolutePath(const std::string& path) {
  std::error_code ec;
  std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  if (ec) return std::nullopt;
  std::string normal = absolute.lexically_normal().string();
  while (normal.size() > 1 && normal.back() == std::filesystem::path::preferred_separator) normal.pop_back();
  return normal;
}

// A whole number from 0 to kMaxJobs, written with digits only.
std::optional<unsigned> JobCount(const std::string& text) {
  // Four digits at most, so stoul cannot overflow. "0256" gives 256 and is kept, while "257",
  // "12345", "", "-1" and "+3" are refused.
  if (text.empty() || text.size() > 4 || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  const unsigned count = static_cast<unsigned>(std::stoul(text));
  if (count > kMaxJobs) return std::nullopt;
  return count;
}

bool Exists(const std::string& path) {
  std::error_code ec;
  // The error_code form does not throw, so a path that cannot be checked counts as missing.
  return std::filesystem::exists(path, ec);
}

}  // namespace

ParsedCommandLine ParseCommandLine(int argc, char** argv, const std::string& version) {
  CLI::App app{"Converts texts and project trees by a conversion schema.", "tralvex"};
  app.footer(kFooter);
  app.set_version_flag("--version", version);

  RunnerOptions o;
  std::string source;
  std::string text;
  std::string result;
  std::string console;
  app.add_option("SCHEMA", o.schema, "Schema file, read from disk and compiled first")->required()->type_name("FILE");
  CLI::Option* sourceOption =
      app.add_option("SOURCE", source, "File or folder to convert, or '-' for standard input")->type_name("PATH");
  CLI::Option* textOption = app.add_option("--text", text, "Convert this text instead of a SOURCE");
  // Giving both --text and SOURCE is reported by CLI11 as a parse error.
  textOption->excludes(sourceOption);
  app.add_option("--name", o.name, "Name of the unit converted from standard input or --text")->type_name("NAME");
  CLI::Option* resultOption =
      app.add_option("--result", result, "Write the last result to FILE ('-' = standard output)")->type_name("FILE");
  app.add_option("--var", o.variables, "After the runs, print NAME=value (repeatable)")
      ->allow_extra_args(false)
      ->type_name("NAME");
  CLI::Option* consoleOption =
      app.add_option("--console", console, "Write the console to FILE ('-' = standard output)")->type_name("FILE");
  app.add_flag("-q,--quiet", o.quiet, "Drop the console");
  app.add_flag("--web", o.web, "Bind the console in web mode (HTML-encoded)");
  app.add_flag("--debug", o.debug, "Switch the debug trace on");
  app.add_flag("--listing", o.listing, "Print the compiled schema to the console");
  app.add_flag("--no-save", o.noSave, "Write no result files");
  std::string jobs;
  CLI::Option* jobsOption = app.add_option("--jobs", jobs,
                                           "Convert a SOURCE folder's files with N workers (0 = one per core, at most " +
                                               std::to_string(kMaxJobs) + ")")
                                ->type_name("N");
  std::string filesFrom;
  CLI::Option* filesFromOption =
      app.add_option("--files-from", filesFrom,
                     "Convert only the files of the SOURCE folder listed in FILE ('-' = standard input)")
          ->type_name("FILE");
  app.add_flag("-0,--null", o.nullSeparated, "Each path of the --files-from list ends with a NUL byte (find -print0)");
  CLI::Option* checkOption = app.add_flag("--check", o.check, "Only compile SCHEMA and print FILE:LINE:COL diagnostics");
  // --check only compiles the schema, so it excludes both a SOURCE and --text.
  checkOption->excludes(sourceOption)->excludes(textOption);
  app.add_flag("--verbose", o.verbose, "With --check, also print every compiled statement's number and FILE:LINE");

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::cout << app.help();
    return ParsedCommandLine{std::nullopt, kExitOk};
  } catch (const CLI::CallForVersion&) {
    std::cout << version << "\n";
    return ParsedCommandLine{std::nullopt, kExitOk};
  } catch (const CLI::ParseError& e) {
    return UsageError(e.what());
  }

  // Checked before AbsolutePath, which does not need the path to exist.
  if (!Exists(o.schema)) return UsageError("schema not found: " + o.schema);
  std::optional<std::string> schema = AbsolutePath(o.schema);
  if (!schema) return UsageError("cannot resolve the schema path: " + o.schema);
  // The form as given is kept beside the absolute form that replaces it.
  o.schemaAsGiven = o.schema;
  o.schema = *schema;
  if (sourceOption->count() > 0) {
    if (source == "-") {
      // "-" is not a path, so it is kept as given.
      o.source = source;
    } else {
      if (!Exists(source)) return UsageError("source not found: " + source);
      o.source = AbsolutePath(source);
      if (!o.source) return UsageError("cannot resolve the source path: " + source);
    }
  }
  if (jobsOption->count() > 0) {
    const std::optional<unsigned> count = JobCount(jobs);
    // Cut keeps an odd value on one line of the message.
    if (!count) return UsageError("--jobs takes a whole number from 0 to " + std::to_string(kMaxJobs) + ", not " + Cut(jobs));
    o.jobs = *count;
  }
  if (textOption->count() > 0) o.text = text;
  if (resultOption->count() > 0) o.result = result;
  if (consoleOption->count() > 0) o.console = console;
  if (filesFromOption->count() > 0) {
    std::error_code ec;
    // Needs a SOURCE that is a folder on disk. "-", a single file, and a folder that cannot be
    // checked are all refused.
    if (!o.source || o.source == "-" || !std::filesystem::is_directory(*o.source, ec))
      return UsageError("--files-from needs a SOURCE folder");
    o.filesFrom = filesFrom;
  } else if (o.nullSeparated) {
    return UsageError("-0 goes with --files-from");
  }
  return ParsedCommandLine{std::move(o), kExitOk};
}

}  // namespace tralvex::cli
