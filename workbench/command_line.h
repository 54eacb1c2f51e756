#pragma once

// The options of the qelm program. Words that are not an option keep their
// meaning: a schema and a source path that "&Go" runs once (command-line mode).

#include <string>
#include <vector>

namespace qelm {

struct StartRequest {
  enum class Kind { Window, Help, Version, UsageError };
  Kind kind = Kind::Window;
  // --project was given: the other words are no schema and source paths.
  bool projectOption = false;
  // --project FILE: the project to open, absolute; empty otherwise.
  std::string project;
  // The text to print before ending (help, version, usage error).
  std::string text;
};

// words: the program's arguments after its name; workingFolder makes a
// relative project path absolute.
StartRequest ReadStartRequest(const std::vector<std::string>& words, const std::string& workingFolder);

// Prints the text of a request that ends the program at once and gives its
// exit status; -1 for a request that opens the window.
int AnswerAtOnce(const StartRequest& request);

}  // namespace qelm
