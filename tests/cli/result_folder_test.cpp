// What stands in RESULT_FILES and is not the runner's own is never deleted:
// a device, FIFO or socket where a result folder belongs is refused as it is
// where a result file belongs, and a result that only bears a temporary's
// name is not taken for the temporary of a killed run.

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "cli/cli_fixture.h"

namespace {

using namespace tralvex::cli_test;

// Makes a special entry at the path; true when it stands there.
struct Special {
  const char* name;
  bool (*make)(const fs::path& at);
};

bool MakeFifo(const fs::path& at) { return mkfifo(at.c_str(), 0600) == 0; }

bool MakeSocket(const fs::path& at) {
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (fd < 0 || at.string().size() >= sizeof address.sun_path) return false;
  std::strcpy(address.sun_path, at.c_str());
  const bool bound = bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  close(fd);
  return bound;
}

void PrintTo(const Special& s, std::ostream* os) { *os << s.name; }

class SpecialInPlaceOfAResultFolder : public CliTest,
                                      public ::testing::WithParamInterface<std::tuple<Special, const char*>> {};

TEST_P(SpecialInPlaceOfAResultFolder, IsRefusedAndKept) {
  const auto& [special, jobs] = GetParam();
  fs::create_directories(dir / "src" / "sub");
  WriteFile(dir / "src" / "a.txt", "a (b) c");
  WriteFile(dir / "src" / "sub" / "b.txt", "x (y) z");
  fs::create_directories(dir / "RESULT_FILES" / "src");
  const fs::path inTheWay = dir / "RESULT_FILES" / "src" / "sub";
  ASSERT_TRUE(special.make(inTheWay));
  const Outcome o = Run({"--jobs", jobs, "--console", "console.txt", "schema.txt", "src"});
  EXPECT_EQ(o.status, 1) << o.err;
  struct stat st {};
  ASSERT_EQ(lstat(inTheWay.c_str(), &st), 0) << "deleted";
  EXPECT_FALSE(S_ISDIR(st.st_mode) || S_ISREG(st.st_mode));
  EXPECT_EQ(ReadFile(dir / "RESULT_FILES" / "src" / "a.txt"), "a[*]c") << "the rest is converted";
  EXPECT_NE(ReadFile(dir / "console.txt").find(inTheWay.string()), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Cases, SpecialInPlaceOfAResultFolder,
                         ::testing::Combine(::testing::Values(Special{"Fifo", MakeFifo}, Special{"Socket", MakeSocket}),
                                            ::testing::Values("1", "2")),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "Jobs" + std::get<1>(info.param);
                         });

// A source file named as the runner names its temporaries, of a process that
// cannot run: its result is a result, and a later run that converts only
// another file of its folder leaves it.
TEST_F(CliTest, AResultNamedLikeATemporaryIsKept) {
  const std::string lookalike = ".tralvex-4000000000-0.tmp";
  fs::create_directories(dir / "src");
  WriteFile(dir / "src" / lookalike, "a (b) c");
  WriteFile(dir / "src" / "other.txt", "x (y) z");
  ASSERT_EQ(Run({"-q", "schema.txt", "src"}).status, 0);
  ASSERT_EQ(ReadFile(dir / "RESULT_FILES" / "src" / lookalike), "a[*]c");
  WriteFile(dir / "list.txt", "other.txt\n");
  const Outcome o = Run({"-q", "--files-from", "list.txt", "schema.txt", "src"});
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(ReadFile(dir / "RESULT_FILES" / "src" / lookalike), "a[*]c");
}

}  // namespace
