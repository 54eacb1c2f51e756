#include "common/atomic_replace.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "common/descriptor.h"
#include "common/file_io.h"
#include "common/raised.h"
#include "common/file_bytes.h"
#include "common/temp_folder.h"

namespace tralvex {
namespace {

namespace fs = std::filesystem;
using testing_support::Raised;
using testing_support::TempFolder;

using testing_support::FileBytes;

// A character device to name as a target: made here where the host allows
// it, otherwise a link to the null device (write_f follows the link to it).
std::string DeviceIn(const TempFolder& dir) {
  const std::string device = dir / "device";
  if (::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) return device;
  fs::create_symlink("/dev/null", device);
  return device;
}

TEST(AtomicReplace, ReplacesARegularFileKeepingItsPermissions) {
  TempFolder dir;
  write_f(dir / "f.txt", "old");
  ::chmod((dir / "f.txt").c_str(), 0640);
  Descriptor folder(::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY));
  EXPECT_TRUE(ReplaceFileAt(folder.get(), "f.txt", "new").ok());
  EXPECT_TRUE(ReplaceFileAt(folder.get(), "g.txt", "made").ok());
  EXPECT_EQ(FileBytes(dir / "f.txt"), "new");
  EXPECT_EQ(FileBytes(dir / "g.txt"), "made");
  struct stat st {};
  ASSERT_EQ(::stat((dir / "f.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2);  // no temporary left
}

TEST(AtomicReplace, NeverReplacesAnythingButARegularFile) {
  TempFolder dir;
  fs::create_directory(dir / "folder");
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0666), 0);
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socketPath = dir / "socket";
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  socketPath.copy(address.sun_path, socketPath.size());
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  const std::string device = DeviceIn(dir);
  struct Case {
    std::string path;
    fs::file_type type;
  };
  const Case cases[] = {{dir / "folder", fs::file_type::directory},
                        {dir / "fifo", fs::file_type::fifo},
                        {socketPath, fs::file_type::socket},
                        {device, fs::file_type::character}};
  for (const Case& c : cases) {
    const EngineError e = Raised([&] { write_f(c.path, "project = x"); });
    EXPECT_EQ(e.number(), 75) << c.path;
    EXPECT_NE(e.description().find("not a regular file"), std::string::npos) << e.description();
    EXPECT_EQ(fs::status(c.path).type(), c.type) << c.path;
  }
  ::close(sock);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 4);  // no temporary left
}

TEST(AtomicReplace, RemovesOnlyTheTemporariesOfRunsThatAreGone) {
  TempFolder dir;
  const std::string gone = ".tralvex-2147483646-0.tmp";  // no process has this id
  const std::string running = ".tralvex-" + std::to_string(::getpid()) + "-999999.tmp";
  const std::string lookalikes[] = {".tralvex-notes.tmp", ".tralvex-2147483646-0.tmp.bak", "tralvex-2147483646-0.tmp"};
  for (const std::string& name : {gone, running}) write_f(dir / name, "partial");
  for (const std::string& name : lookalikes) write_f(dir / name, "mine");
  fs::create_directory(dir / ".tralvex-2147483645-1.tmp");  // a folder of that name is not ours
  Descriptor folder(::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY));
  RemoveStrayTemporaries(folder.get());
  EXPECT_FALSE(fs::exists(dir / gone));
  EXPECT_TRUE(fs::exists(dir / running));
  for (const std::string& name : lookalikes) EXPECT_EQ(FileBytes(dir / name), "mine") << name;
  EXPECT_TRUE(fs::is_directory(dir / ".tralvex-2147483645-1.tmp"));
}

}  // namespace
}  // namespace tralvex
