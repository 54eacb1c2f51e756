// Runs one command with its standard input and output taken from files and
// prints, on its own standard output, one line: wall seconds, peak resident
// memory of the command in KiB, and its exit status.
//
//   tralvex_bench_time IN OUT -- COMMAND [ARGS...]
//
// IN and OUT may be "-" to keep this program's own stream. The peak comes
// from the rusage of exactly that child, so the timer itself never counts.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

bool Redirect(const char* path, int fd, int flags) {
  if (std::strcmp(path, "-") == 0) return true;
  const int f = open(path, flags, 0644);
  if (f < 0) return false;
  const bool ok = dup2(f, fd) >= 0;
  close(f);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5 || std::strcmp(argv[3], "--") != 0) {
    std::fprintf(stderr, "usage: tralvex_bench_time IN OUT -- COMMAND [ARGS...]\n");
    return 2;
  }
  std::vector<char*> command(argv + 4, argv + argc);
  command.push_back(nullptr);

  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child < 0) {
    std::perror("fork");
    return 2;
  }
  if (child == 0) {
    if (!Redirect(argv[1], STDIN_FILENO, O_RDONLY) ||
        !Redirect(argv[2], STDOUT_FILENO, O_WRONLY | O_CREAT | O_TRUNC)) {
      std::perror("redirect");
      _exit(127);
    }
    execvp(command[0], command.data());
    std::perror(command[0]);
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) < 0) {
    std::perror("wait4");
    return 2;
  }
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  std::printf("%.6f %ld %d\n", elapsed.count(), usage.ru_maxrss, code);
  return 0;
}
