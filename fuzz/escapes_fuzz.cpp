// Expands arbitrary operands: once as written (a run-time text that may hold
// any escape operator) and once after reading them as a quoted schema string.
// A few variables hold values so that references, indirection and the
// operators that take them as parameters have something to work on.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/engine_state.h"
#include "engine/diagnostics/display_forms.h"
#include "engine/runtime/escape_expansion.h"
#include "engine/runtime/escapes.h"
#include "engine/runtime/variables.h"
#include "fuzz/fuzz_support.h"

namespace {

void ExpandOrFail(const std::string& text) {
  try {
    (void)tralvex::ExpandEscapes(text);
  } catch (const tralvex::EngineError&) {
    // A raised failure is the described outcome for malformed operators.
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tralvex;
  fuzzing::FuzzEngine f;
  SetVariable("x", "1");
  SetVariable("name", "x");
  SetVariable("list", "\r\ndog chien\r\ncat chat\r\n");
  SetVariable("n", "3");
  const std::string text = fuzzing::AsText(data, size);
  ExpandOrFail(text);
  try {
    const QuotedString quoted = ReadQuotedString(text, 1, '\\', '$', '"');
    if (quoted.needsExpansion) ExpandOrFail(quoted.value);
  } catch (const EngineError&) {
    // A bad three-digit character code fails while the string is read.
  }
  (void)DecodeDisplayEscapes(text, '\\');
  (void)HexDecode(text);
  (void)TokenDisplayForm(text);
  return 0;
}
