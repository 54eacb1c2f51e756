// The fast loop's plain lane runs whole passes of plain statements and
// settles their bookkeeping (the dialog number, the queue maximum) in bulk:
// whenever the host runs, the bookkeeping reads as the passes made so far
// left it, and the run agrees with the general path.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/engine_state.h"
#include "tralvex/converter_engine.h"

#include "engine/core/recording_host.h"
#include "support/console_capture.h"

namespace tralvex {
namespace {

// Every statement is plain: "alpha" has two rows, "skip" none, the others one.
const std::string kPlainSchema =
    "Plain\r\n\\\\\r\n|native_separators.false\r\n|output_text_to_console.false\r\n"
    "-r  \" \".s  .&\r\n    \"\\n\".s  :\"<br>\"\r\n    alpha.w  :\"A\"  .&\r\n    skip.w\r\n    .w  .&\r\n"
    "-  .eot  .end\r\n";

// Tokens of the schema's tokenizer in a piece of text: each blank and line
// end, and each run of other bytes.
std::int32_t TokensIn(std::string_view text) {
  std::int32_t tokens = 0;
  bool inWord = false;
  for (const char c : text) {
    const bool separator = c == ' ' || c == '\n';
    if (separator || !inWord) ++tokens;
    inWord = !separator;
  }
  return tokens;
}

// One "alpha" in the middle, so that the queue maximum grows once while the
// run goes on.
std::string PlainText() {
  std::mt19937 random(25);
  const std::vector<std::string> pieces = {"word", "x", "skip", "longer", " ", " ", "\n"};
  std::string text;
  while (text.size() < 300000) {
    text += pieces[std::uniform_int_distribution<std::size_t>(0, pieces.size() - 1)(random)];
    if (text.size() > 150000 && text.find("alpha") == std::string::npos) text += " alpha ";
  }
  return text;
}

struct Conversion {
  std::string result;
  std::int32_t dialogs = 0;
  std::int32_t maxQueue = 0;
};

Conversion Convert(const std::string& text, bool general, EngineHost* host) {
  test_support::ConsoleCapture console;
  ConverterEngine engine;
  engine.give_write_method(&console, "D");
  engine.SetHost(host);
  State().flags.generalPath = general;
  engine.Go("", kPlainSchema, "N", "N");
  engine.Go("t.txt", text, "N", "N");
  Conversion run{engine.GetResultText(), State().stats.dialogNumber, State().stats.maxQueue};
  State().flags.generalPath = false;
  State().output.console = nullptr;
  engine.SetHost(nullptr);
  return run;
}

// What the host sees of the bookkeeping: the dialog number less the tokens
// read (the run events count too, the same number on both paths), and
// whether the queue maximum is right for the statements taken.
struct HostView {
  std::vector<std::int32_t> dialogsBeyondTokens;
  std::string wrongQueueMaximum;
};

TEST(FastTextLoop, ThePlainLaneSettlesItsBookkeepingWheneverTheHostRuns) {
  const std::string text = PlainText();
  const std::size_t firstAlpha = text.find("alpha");
  HostView view;
  testing::ScriptedHost host([&](int) {
    const EngineState& s = State();
    if (s.cursor.text != text) return;
    const auto read = std::min(static_cast<std::size_t>(s.cursor.position - 1), text.size());
    view.dialogsBeyondTokens.push_back(s.stats.dialogNumber - TokensIn(std::string_view(text).substr(0, read)));
    const std::int32_t maxQueue = read > firstAlpha ? 2 : 1;
    if (s.stats.maxQueue != maxQueue && view.wrongQueueMaximum.empty())
      view.wrongQueueMaximum = "queue maximum " + std::to_string(s.stats.maxQueue) + " at " + std::to_string(read);
  });
  // Host calls come at most every few milliseconds: run until some came.
  Conversion reference;
  for (int run = 0; run < 400 && view.dialogsBeyondTokens.empty(); ++run) reference = Convert(text, true, &host);
  ASSERT_FALSE(view.dialogsBeyondTokens.empty());
  const std::int32_t beyond = view.dialogsBeyondTokens.front();
  view.dialogsBeyondTokens.clear();
  for (int run = 0; run < 400 && view.dialogsBeyondTokens.size() < 5; ++run) {
    const Conversion fast = Convert(text, false, &host);
    ASSERT_EQ(fast.result, reference.result);
    ASSERT_EQ(fast.dialogs, reference.dialogs);
    ASSERT_EQ(fast.maxQueue, reference.maxQueue);
  }
  ASSERT_GE(view.dialogsBeyondTokens.size(), 5U);
  for (const std::int32_t seen : view.dialogsBeyondTokens) EXPECT_EQ(seen, beyond);
  EXPECT_EQ(view.wrongQueueMaximum, "");
}

}  // namespace
}  // namespace tralvex
