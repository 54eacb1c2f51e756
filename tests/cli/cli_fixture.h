#pragma once

// The runner as a user calls it: a child process in a fresh temp folder,
// with arguments and standard input, and its standard output, standard error
// and exit status.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/file_bytes.h"
#include "support/temp_folder.h"
#include "support/worked_example.h"

extern "C" char** environ;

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

  // Starts the runner without waiting for it: standard input from
  // `standardInput`, standard output and error in the files stdout and stderr.
  pid_t Start(const std::vector<std::string>& args, const std::string& standardInput = "/dev/null") {
    std::vector<std::string> all{TRALVEX_CLI};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, standardInput.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, (dir / "stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, (dir / "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    pid_t pid = -1;
    const int error = posix_spawn(&pid, TRALVEX_CLI, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return error == 0 ? pid : -1;
  }

  // Generous, for the sanitizer build on a busy machine.
  static constexpr auto kPatience = std::chrono::seconds(60);

  // The raw wait status, or -1 when the runner did not end in time (it is killed).
  static int WaitFor(pid_t pid) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    int status = 0;
    while (std::chrono::steady_clock::now() < deadline) {
      if (waitpid(pid, &status, WNOHANG) == pid) return status;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
  }

  testing_support::TempFolder temp;
  fs::path dir = temp.path();
};

}  // namespace tralvex::cli_test
