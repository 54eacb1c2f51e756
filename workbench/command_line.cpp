/*
 * Reads the program's arguments into a StartRequest and answers the requests that end the program
 * without a window. Only a lone -h, --help or --version word is taken as that option; any other
 * list that does not start with --project stays a window request, and its words are left to the
 * caller as schema and source.
 */
#include "workbench/command_line.h"

#include <cstdio>

#include "common/paths.h"

namespace qelm {

namespace {

// Two levels so that the version macros expand to their numbers before being turned into text.
#define QELM_STRINGIFY2(x) #x
#define QELM_STRINGIFY(x) QELM_STRINGIFY2(x)
constexpr char kVersion[] = "qelm " QELM_STRINGIFY(QELM_VERSION_MAJOR) "." QELM_STRINGIFY(
    QELM_VERSION_MINOR) "." QELM_STRINGIFY(QELM_VERSION_PATCH) "\n";

constexpr char kHelp[] =
    "Usage: qelm [SCHEMA [SOURCE]]\n"
    "       qelm --project [FILE]\n"
    "The workbench for conversion schemas. Without arguments it opens the project\n"
    "that was open last. With SCHEMA, and SOURCE when given, it runs them from disk\n"
    "once, as the Go command does, shows the run, and ends.\n"
    "\n"
    "Options:\n"
    "  --project FILE  Open the project FILE (*.prj) in the window; without FILE,\n"
    "                  start as without arguments\n"
    "  -h, --help      Print this help and end\n"
    "  --version       Print the version and end\n"
    "\n"
    "QELM_HOME names the application folder, which holds the Examples folder.\n";

StartRequest Ending(StartRequest::Kind kind, std::string text) {
  StartRequest request;
  request.kind = kind;
  request.text = std::move(text);
  return request;
}

}  // namespace

StartRequest ReadStartRequest(const std::vector<std::string>& words, const std::string& workingFolder) {
  if (words.size() == 1 && (words[0] == "--help" || words[0] == "-h"))
    return Ending(StartRequest::Kind::Help, kHelp);
  if (words.size() == 1 && words[0] == "--version") return Ending(StartRequest::Kind::Version, kVersion);
  StartRequest request;
  // A --help after other words, e.g. "a.sch --help", is not an option and stays a window request.
  if (words.empty() || words[0] != "--project") return request;
  request.projectOption = true;
  if (words.size() > 2)
    return Ending(StartRequest::Kind::UsageError, "qelm: --project takes one project file\n"
                                                  "Try 'qelm --help' for more information.\n");
  // An empty FILE word counts as no FILE, as does a missing one; a relative path is joined to the
  // working folder before CompressPath.
  if (words.size() == 2 && !words[1].empty())
    request.project = tralvex::IsAbsolutePath(words[1])
                          ? tralvex::CompressPath(words[1])
                          : tralvex::CompressPath(tralvex::ConcatPath(workingFolder, words[1]));
  return request;
}

int AnswerAtOnce(const StartRequest& request) {
  switch (request.kind) {
    case StartRequest::Kind::Window:
      return -1;
    case StartRequest::Kind::UsageError:
      std::fputs(request.text.c_str(), stderr);
      return 2;
    case StartRequest::Kind::Help:
    case StartRequest::Kind::Version:
      std::fputs(request.text.c_str(), stdout);
      return 0;
  }
  // Reached only for a kind value outside the listed enumerators.
  return -1;
}

}  // namespace qelm
