// Runs one schema and one text twice, on the general per-token routines and
// on the fast ones, and aborts when the results, consoles, variables or
// failure counts differ. The input is read as:
//
//   byte 0    tokenizer switches set in the store: strings, quotes stripped,
//             type characters, keywords off, debug trace, each character a
//             separator (bits 0-5)
//   byte 1    the tokenizer's case codes ("", "U", "L", "X") of words,
//             separators, keywords and identifiers (two bits each, low first)
//   then      the schema's statements up to the first byte 0x01, compiled
//             after a fixed head and before a fixed end-of-text statement
//   the rest  the text
//
// A run that the time budget stopped is not compared: where a stop lands
// depends on the clock.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/base/engine_state.h"
#include "fuzz/fuzz_support.h"
#include "tests/support/timeless_console.h"

namespace {

using namespace tralvex;

class CapturingConsole : public OutputSink {
 public:
  void writes(const std::string& text) override { this->text += text; }
  std::string text;
};

// Stops a run that outlives its budget and says whether it did.
class StoppingHost : public EngineHost {
 public:
  void Start(ConverterEngine* engine) {
    engine_ = engine;
    stopped = false;
    deadline_ = std::chrono::steady_clock::now() + fuzzing::kRunBudget;
  }
  void ProcessEvents() override {
    engine_->AllowToDoStep();
    if (std::chrono::steady_clock::now() > deadline_) {
      stopped = true;
      engine_->command_stop();
    }
  }
  bool stopped = false;

 private:
  ConverterEngine* engine_ = nullptr;
  std::chrono::steady_clock::time_point deadline_;
};

struct Outcome {
  std::string result, console, variables;
  std::int32_t failures = 0;
  bool stopped = false;
};

Outcome Run(const std::string& schema, const std::string& text, std::uint8_t how, std::uint8_t cases, bool general) {
  static const char* const kCodes[] = {"", "U", "L", "X"};
  CapturingConsole console;
  StoppingHost host;
  ConverterEngine engine;
  host.Start(&engine);
  engine.give_write_method(&console, "D");
  engine.SetHost(&host);
  State().flags.generalPath = general;
  engine.Go("", schema, "N", "N");
  Settings& s = State().settings;
  s.recongnize_strings = (how & 1U) != 0;
  s.tz_strip_qmarks = (how & 2U) != 0;
  s.p_recognize_vbtype_decl_chars = (how & 4U) != 0;
  s.p_keywords_enabled = (how & 8U) == 0;
  if ((how & 16U) != 0) engine.SetDebugOn();
  s.each_char_is_separator = (how & 32U) != 0;
  for (std::string* code : {&s.tz_word_case, &s.tz_separator_case, &s.tz_keyword_case, &s.tz_id_case}) {
    *code = kCodes[cases & 3U];
    cases = static_cast<std::uint8_t>(cases >> 2);
  }
  engine.Go("t.txt", text, "N", "N");
  Outcome o;
  o.result = engine.GetResultText();
  for (const char* name : {"v", "sv", "token", "type", "@nest"}) o.variables += engine.GetVariableByName(name) + "\x01";
  o.console = test_support::Timeless(console.text);
  o.failures = engine.FailureReportCount();
  o.stopped = host.stopped;
  State().flags.generalPath = false;
  engine.give_write_method(nullptr, "D");
  engine.SetHost(nullptr);
  return o;
}

void Differs(const char* what, const std::string& fast, const std::string& general) {
  std::fprintf(stderr, "paths_agree_fuzz: the %s differs\n--- fast:\n%s\n--- general:\n%s\n", what, fast.c_str(),
               general.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::string rest = fuzzing::AsText(data + 2, size - 2);
  const std::size_t cut = rest.find('\x01');
  if (cut == std::string::npos) return 0;
  const std::string schema = "Fuzzed\r\n\\\\\r\n" + rest.substr(0, cut) + "\r\n-  .eot  .end\r\n";
  const std::string text = rest.substr(cut + 1);
  const Outcome general = Run(schema, text, data[0], data[1], true);
  const Outcome fast = Run(schema, text, data[0], data[1], false);
  if (general.stopped || fast.stopped) return 0;
  if (fast.result != general.result) Differs("result", fast.result, general.result);
  if (fast.console != general.console) Differs("console", fast.console, general.console);
  if (fast.variables != general.variables) Differs("variables", fast.variables, general.variables);
  if (fast.failures != general.failures)
    Differs("failure count", std::to_string(fast.failures), std::to_string(general.failures));
  return 0;
}
