#pragma once

// The runner as a user calls it: a child process in a fresh temp folder,
// with arguments and standard input, and its standard output, standard error
// and exit status.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/file_bytes.h"
#include "support/temp_folder.h"
#include "support/worked_example.h"

namespace tralvex::cli_test {

namespace fs = std::filesystem;

inline constexpr const char* kWorkedSchema = tralvex::test_support::kParenthesisSchema;

struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

inline std::string ReadFile(const fs::path& path) { return tralvex::testing_support::FileBytes(path); }

inline void WriteFile(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

inline std::string Quoted(const std::string& arg) {
  std::string q = "'";
  for (char c : arg) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

class CliTest : public ::testing::Test {
 protected:
  void SetUp() override { WriteFile(dir / "schema.txt", kWorkedSchema); }

  // Runs the runner in the temp folder; stdin is the given text.
  Outcome Run(const std::vector<std::string>& args, const std::string& input = "") {
    return RunAfter("", args, input);
  }

  // The same, after a shell command such as a ulimit.
  Outcome RunAfter(const std::string& shellSetup, const std::vector<std::string>& args,
                   const std::string& input = "") {
    WriteFile(dir / "stdin", input);
    std::string command = "cd " + Quoted(dir.string()) + " && ";
    if (!shellSetup.empty()) command += shellSetup + " && ";
    command += Quoted(TRALVEX_CLI);
    for (const std::string& a : args) command += " " + Quoted(a);
    command += " <stdin >stdout 2>stderr";
    const int raw = std::system(command.c_str());
    Outcome o;
    o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    o.out = ReadFile(dir / "stdout");
    o.err = ReadFile(dir / "stderr");
    return o;
  }

  testing_support::TempFolder temp;
  fs::path dir = temp.path();
};

}  // namespace tralvex::cli_test
