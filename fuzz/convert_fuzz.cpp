// Converts arbitrary texts under real schemas: the bundled examples, the
// benchmark schemas and the fixtures beside this file. The first byte picks
// the schema and the way of running; the rest is the text.
//
//   bits 0-3  schema (modulo the number found; sorted by path)
//   bit 4     debug trace on
//   bit 5     web console ("W") instead of the desktop one
//   bit 6     from disk: the text is a file, the result goes to RESULT_FILES
//   bit 7     convert the text a second time in the same engine

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string>& Schemas() {
  static std::vector<std::string> schemas;
  return schemas;
}

std::string& WorkFolder() {
  static std::string folder;
  return folder;
}

std::string ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<fs::path> SchemaFiles() {
  const fs::path source = TRALVEX_SOURCE_DIR;
  std::vector<fs::path> files;
  std::error_code ec;
  for (const auto& example : fs::directory_iterator(source / "examples", ec)) {
    for (const auto& entry : fs::directory_iterator(example.path(), ec)) {
      const fs::path& file = entry.path();
      if (entry.is_regular_file() && (file.extension() == ".sch" || file.filename() == "schema.txt"))
        files.push_back(file);
    }
  }
  for (const char* folder : {"bench/schemas", "fuzz/schemas"}) {
    for (const auto& entry : fs::directory_iterator(source / folder, ec)) {
      if (entry.is_regular_file()) files.push_back(entry.path());
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

void RemoveWorkFolder() {
  std::error_code ec;
  fs::remove_all(WorkFolder(), ec);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  for (const fs::path& file : SchemaFiles()) Schemas().push_back(ReadWhole(file));
  if (Schemas().empty()) {
    std::fprintf(stderr, "convert_fuzz: no schemas under %s\n", TRALVEX_SOURCE_DIR);
    std::exit(1);
  }
  std::string pattern = (fs::temp_directory_path() / "tralvex-fuzz-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) std::exit(1);
  WorkFolder() = pattern;
  std::atexit(RemoveWorkFolder);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tralvex::fuzzing;
  if (size == 0) return 0;
  const std::uint8_t how = data[0];
  const std::string text = AsText(data + 1, size - 1);
  const std::string& schema = Schemas()[(how & 0x0F) % Schemas().size()];

  FuzzEngine f;
  if ((how & 0x20) != 0) f.engine.give_write_method(&FuzzEngine::Console(), "W");
  f.engine.Go("", schema, "N", "N");
  if ((how & 0x10) != 0) f.engine.SetDebugOn();
  const int runs = (how & 0x80) != 0 ? 2 : 1;
  for (int run = 0; run < runs; ++run) {
    if ((how & 0x40) != 0) {
      const std::string path = WorkFolder() + "/source.txt";
      std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
      f.engine.Go(path, "", "Y", "Y");
    } else {
      f.engine.Go("source.txt", text, "N", "N");
    }
  }
  (void)f.engine.GetResultText();
  (void)f.engine.GetVariableByName("p_all_var_list");
  return 0;
}
