// Compiles an arbitrary schema text and prints every listing the engine has.
// The text stands where a schema file's schema proper stands: behind the
// two-backslash separator, at the start of a line.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tralvex::fuzzing;
  FuzzEngine f;
  f.engine.Go("fuzz.sch", "Schema\r\n\\\\\r\n" + AsText(data, size), "N", "N");
  f.engine.PrintCompiledSchema();
  f.engine.Print_Current_Dialog();
  f.engine.PrintRunTimeHelp();
  (void)f.engine.GetResultText();
  return 0;
}
