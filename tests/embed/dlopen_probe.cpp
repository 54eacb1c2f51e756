// A module that a host loads at run time (as a scripting language loads its
// extensions): loading it loads libtralvex with it. It converts one text.

#include <cstring>
#include <string>

#include "tralvex/converter_engine.h"

// Compiles `schema`, converts `text` and copies the result into `result`
// (at most `size` bytes with the terminating zero). Returns the engine's
// failure count, or -1 when the result does not fit.
extern "C" __attribute__((visibility("default"))) int ProbeConvert(const char* schema, const char* text, char* result,
                                                                    std::size_t size) {
  tralvex::ConverterEngine engine;
  tralvex::OutputSink console;  // drops the console texts
  engine.give_write_method(&console, tralvex::ConsoleMode::Desktop);
  engine.Go("", schema, tralvex::YesNo::No, tralvex::YesNo::No);
  engine.Go("source.txt", text, tralvex::YesNo::No, tralvex::YesNo::No);
  const std::string converted = engine.GetResultText();
  if (converted.size() >= size) return -1;
  std::memcpy(result, converted.c_str(), converted.size() + 1);
  return engine.FailureReportCount();
}
