// libtralvex loaded at run time with dlopen, as by a module of a scripting
// language, a plugin host or ctypes: the library must load (its thread-local
// storage is small enough for the static block that glibc keeps for modules
// loaded late) and convert. The module is the build's, or the one named by
// TRALVEX_DLOPEN_PROBE (built against an installed library).

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

using ProbeConvert = int (*)(const char*, const char*, char*, std::size_t);

TEST(EmbedDlopen, TheLibraryLoadsAtRunTimeAndConverts) {
  const char* named = std::getenv("TRALVEX_DLOPEN_PROBE");
  const std::string probe = named != nullptr ? named : TRALVEX_DLOPEN_PROBE;
  void* module = dlopen(probe.c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(module, nullptr) << dlerror();
  const auto convert = reinterpret_cast<ProbeConvert>(dlsym(module, "ProbeConvert"));
  ASSERT_NE(convert, nullptr) << dlerror();

  // The bundled example and the result its guide promises.
  const std::string example = std::string(TRALVEX_SOURCE_DIR) + "/examples/hello/";
  const std::string schema = ReadFile(example + "schema.txt");
  const std::string source = ReadFile(example + "source.txt");
  ASSERT_FALSE(schema.empty());
  char result[256] = {};
  EXPECT_EQ(convert(schema.c_str(), source.c_str(), result, sizeof result), 0);
  EXPECT_EQ(std::string(result), "[Hello] [brave] [new] [world] ");
  // Twice: the thread's store is reset by the second engine and converts again.
  EXPECT_EQ(convert(schema.c_str(), "Once more", result, sizeof result), 0);
  EXPECT_EQ(std::string(result), "[Once] [more] ");
  EXPECT_EQ(dlclose(module), 0) << dlerror();
}

}  // namespace
