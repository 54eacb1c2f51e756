// Random schemas over random texts, run once on the general per-token
// routines and once on the fast ones: results, consoles, statistics and the
// first failure must agree byte for byte, with debug off and on.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/base/engine_state.h"
#include "tralvex/converter_engine.h"
#include "tralvex/schema_check.h"

#include "engine/core/recording_host.h"
#include "support/console_capture.h"
#include "support/timeless_console.h"

namespace tralvex {
namespace {

using Random = std::mt19937;

std::string Pick(Random& random, const std::vector<std::string>& choices) {
  return choices[std::uniform_int_distribution<std::size_t>(0, choices.size() - 1)(random)];
}

bool Chance(Random& random, int percent) { return std::uniform_int_distribution<int>(0, 99)(random) < percent; }

int Between(Random& random, int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }

const std::vector<std::string> kStates = {"-", "-r", "s1", "s2", "-s"};
const std::vector<std::string> kTargets = {"s1", "s2", "-s", "-r"};
const std::vector<std::string> kSeparators = {"(", ")", ";", "==", "=", "*", "ab", "\\n"};
const std::vector<std::string> kWords = {"x", "ab", "If", "then", "12", "y7"};

std::string NestList(Random& random) {
  std::string list = Pick(random, kStates);
  if (Chance(random, 25)) list += "," + Pick(random, kStates);
  return list;
}

// An event pattern. `restricted` marks clauses that may answer raised events
// or the end of the text: their actions neither raise events (which could
// recurse forever) nor read tokens ahead (which could swallow the end of the
// text for ever).
std::string EventPattern(Random& random, bool& restricted) {
  restricted = false;
  switch (Between(random, 0, 12)) {
    case 0:
    case 1:
      return "\"" + Pick(random, kSeparators) + "\".s" + (Chance(random, 30) ? Pick(random, {".l", ".g"}) : "");
    case 2:
      return ".32";
    case 3:
      return ".10";
    case 4:
      return Pick(random, kWords) + ".k";
    case 5:
    case 6:
      return (Chance(random, 50) ? "" : Pick(random, kWords)) + ".w";
    case 7:
      return Pick(random, {".id", ".n", "then.id", ":w:k:.:w:k:"});
    case 8:
      restricted = true;
      return Pick(random, {".zz", "u.zz"});
    case 9:
      restricted = true;
      return ".a";
    case 10:
      restricted = true;
      return ".eot";
    case 11:
      // Rare: a keyword expanded at every test keeps a text off the fast path.
      return Chance(random, 25) ? "\"$kw\".k" : Pick(random, kWords) + ".k";
    default:
      return ".s";
  }
}

// Raising the token again ("+") after a shift from s1 to s2: statements of
// s1 alone do it, so a raised token is answered in s2, where nothing raises.
std::string RaisingActions(Random& random) {
  std::string actions = Pick(random, {"=s2  +", ":\"<\"  =s2  +", "=s2  .&  +", "=s2  +  .&"});
  if (Chance(random, 30)) actions += "  " + Pick(random, {".&", ":\">\"", "<"});
  return actions;
}

std::string Action(Random& random, bool restricted) {
  static const std::vector<std::string> kPlain = {
      ".&",  ".&",      ":\"<\".&", ".U",  ".L",  ">" + std::string("s1"), "<", "=s2", ">s2,-s", "=-r",
      ".i",  ".I",      ".&&",      ".=v", ":\"[$v]\"", ".n",  "<2,s1", ".+.sv",
      ".-.sv", ".~",    ":\"q\".~", ".T",  ".0",  "=2",    ".=kw.then.if"};
  if (!restricted && Chance(random, 8)) return Pick(random, {"..", "."});
  // Choosing operations: only one of the two actions after them runs.
  if (Chance(random, 6)) return Pick(random, {"..?.\"x\"", "..{.kw", "..}.kw", "..<.\"5\"", "..>.\"5\""});
  // Shifts at the nest's limits: a pop past the bottom (held at depth 1), a
  // push of several states, an absolute depth past the limit (which fails).
  if (Chance(random, 3)) return Pick(random, {"<9", ">s1,s2,s1,s2,s1,s2", "=2000000"});
  if (!restricted && Chance(random, 12)) return Pick(random, {"+\"u\".zz", "+.zz", "*\"w\".zz"});
  if (Chance(random, 3)) return ".end";
  return Pick(random, kPlain);
}

// The tokenizer's settings that a schema's commands set.
const std::vector<const char*> kTokenizerCommands = {"native_separators",      "recognize_numbers",
                                                     "separators_are_global",  "word_case_sensetive",
                                                     "keyword_case_sensetive", "separator_case_sensetive"};

// Every tokenizer command set, each on (bit set in `bits`) or off.
std::string TokenizerCommands(unsigned bits) {
  std::string lines;
  for (std::size_t i = 0; i < kTokenizerCommands.size(); ++i)
    lines += std::string("|") + kTokenizerCommands[i] + (((bits >> i) & 1U) != 0 ? ".true" : ".false") + "\r\n";
  return lines;
}

// Commands set at random, or with `tokenizerBits`, the tokenizer's commands
// all set as those bits say and the others at random.
std::string Settings(Random& random, int tokenizerBits = -1) {
  std::string lines;
  std::vector<const char*> names = {"output_text_to_console", "make_indent_at_each_state"};
  if (tokenizerBits < 0) names.insert(names.end(), kTokenizerCommands.begin(), kTokenizerCommands.end());
  else lines = TokenizerCommands(static_cast<unsigned>(tokenizerBits));
  for (const char* name : names)
    if (Chance(random, 30)) lines += std::string("|") + name + (Chance(random, 50) ? ".true" : ".false") + "\r\n";
  return lines;
}

std::string Repeated(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

// A word fills the queue up to ten short of its limit, below a raised copy
// of itself; the copy, answered in s2 by a statement of twenty rows that
// raise nothing, finds the queue full.
std::string FullQueueCase() {
  return "-r  .:w:id:  =s2  +" + Repeated("  .n", kMaxQueue - 9) + "\r\ns2  .:w:id:" + Repeated("  .n", 20) +
         "  =-r  .&\r\n";
}

// Statements that each bring one hard case in, so that all of them come
// within the first rounds: comparisons and the skip modes they set, met by
// rows of every kind; shifts that fail; a queue filled by raised events, and
// one that the recognition of a raised token finds full.
const std::vector<std::string> kHardCases = {
    "-  .:w:id:  ..?.\"x\"  :\"{same}\"  :\"{differ}\"  ..?.\"ab\"  .U  .L  .&  ..}.kw  =s2  .end\r\n",
    "-  .w  .=kw.then.if\r\n-  .s  ..{.kw  .U  .&\r\n",
    "-  .w  ..}.kw  .&  .L\r\n",
    "-  .n  ..<.\"5\"  :\"<\"  :\">\"\r\n",
    "-  .n  ..>.\"5\"  .&  .end\r\n",
    "-  .w  ..  .&  :\"!\"\r\n",
    "-  .w  .  .&\r\n",
    "-  .s  <9\r\n",
    "-  .w  >s1  <3\r\n",
    "-  .:w:id:  .&  =2000000\r\n",
    "-  .s  >s1  =2000000  .&\r\n-  .w  .&\r\n",
    "-  .w  +\"full\".zz\r\n-  full.zz  +\"full\".zz  +\"full\".zz\r\n",
    FullQueueCase(),
};

// What the general path's outcome shows when the hard cases above were met:
// the two outcomes of a comparison, a shift that failed, a full queue.
const std::vector<std::string> kHardCaseMarks = {"{same}", "{differ}", "Nest is greater than 1000000.",
                                                 "No space in global queue."};

// Bytes that a scan must take as they are, put into the first text.
const std::string kHardBytes = std::string(" x ! 0 ") + '\0' + " \xff!0";

std::string RandomSchema(Random& random, const std::string& settings, const std::string& first = "") {
  std::string schema = "Generated\r\n\\\\\r\n" + settings + first;
  const int statements = Between(random, 2, 7);
  for (int n = 0; n < statements; ++n) {
    const bool raising = Chance(random, 20);
    schema += raising ? std::string("s1") : NestList(random);
    const int clauses = Between(random, 1, 4);
    for (int k = 0; k < clauses; ++k) {
      bool restricted = false;
      schema += "  " + EventPattern(random, restricted);
      if (raising && !restricted && Chance(random, 60)) {
        schema += "  " + RaisingActions(random);
      } else {
        const int actions = Between(random, 0, 4);
        for (int a = 0; a < actions; ++a) schema += "  " + Action(random, restricted);
      }
      schema += "\r\n";
    }
  }
  schema += "-  .eot  .end\r\n";
  // Most texts then run to their end instead of stopping at the first token
  // that nothing answers.
  if (Chance(random, 60)) schema += "-  .a  .&\r\n";
  return schema;
}

std::string RandomText(Random& random, int most = 60) {
  static const std::vector<std::string> kPieces = {
      "x", "ab", "If", "then", "12", "y7", " ", " ", "\r\n", "(", ")", ";", "==", "=", "*", "\t", "AB", "q",
      "\"", "\"a\"\"b\"", "n$", "THEN", "\xc3\x89t\xc3\xa9", std::string(70, 'w'), "x7%", "!", "0",
      std::string(1, '\0'), "\xff", "5"};
  std::string text;
  const int pieces = Between(random, 0, most);
  for (int i = 0; i < pieces; ++i) text += Pick(random, kPieces);
  return text;
}

struct Outcome {
  std::string result;
  std::string console;
  std::string variables;
  std::int32_t failures = 0;
  std::string firstFailure;  // its number, description and place
};

std::string Described(const std::optional<FailureSummary>& failure) {
  if (!failure) return "";
  return std::to_string(failure->number) + " " + failure->description + " at " + failure->file + ":" +
         std::to_string(failure->line) + ":" + std::to_string(failure->column) + " state " + failure->state +
         " event " + failure->event + " position " + std::to_string(failure->position);
}

// The fast path's outcome against the general path's, the first field that
// differs shown with both values.
::testing::AssertionResult Agree(const Outcome& fast, const Outcome& reference) {
  const auto differs = [](const char* what, const auto& a, const auto& b) {
    return ::testing::AssertionFailure() << what << " differs\n  fast:    " << ::testing::PrintToString(a)
                                         << "\n  general: " << ::testing::PrintToString(b);
  };
  if (fast.result != reference.result) return differs("result", fast.result, reference.result);
  if (fast.console != reference.console) return differs("console", fast.console, reference.console);
  if (fast.variables != reference.variables) return differs("variables", fast.variables, reference.variables);
  if (fast.failures != reference.failures) return differs("failure count", fast.failures, reference.failures);
  if (fast.firstFailure != reference.firstFailure)
    return differs("first failure", fast.firstFailure, reference.firstFailure);
  return ::testing::AssertionSuccess();
}

// Tokenizer settings that the schema's own commands do not reach; the engine
// reads them live, so they are set straight into the store.
struct TokenizerSettings {
  bool strings = false;
  bool stripQuotes = false;
  bool typeCharacters = false;
  bool keywords = true;
  bool eachChar = false;
  std::string wordCase, separatorCase, keywordCase, idCase;
};

// The settings of round `round` of an enumeration: every combination of the
// switches once in 32 rounds, the case codes in turn.
TokenizerSettings EnumeratedTokenizerSettings(unsigned round) {
  TokenizerSettings t;
  t.strings = (round & 1U) != 0;
  t.stripQuotes = (round & 2U) != 0;
  t.typeCharacters = (round & 4U) != 0;
  t.keywords = (round & 8U) != 0;
  t.eachChar = (round & 16U) != 0;
  static const std::vector<std::string> kCodes = {"", "U", "L", "X"};
  unsigned codes = round / 32 + round;
  for (std::string* code : {&t.wordCase, &t.separatorCase, &t.keywordCase, &t.idCase}) {
    *code = kCodes[codes % kCodes.size()];
    codes /= 2;
  }
  return t;
}

TokenizerSettings RandomTokenizerSettings(Random& random) {
  TokenizerSettings t;
  t.strings = Chance(random, 30);
  t.stripQuotes = Chance(random, 30);
  t.typeCharacters = Chance(random, 20);
  t.keywords = !Chance(random, 15);
  t.eachChar = Chance(random, 3);
  for (std::string* code : {&t.wordCase, &t.separatorCase, &t.keywordCase, &t.idCase})
    if (Chance(random, 20)) *code = Pick(random, {"U", "L", "X"});
  return t;
}

void Apply(const TokenizerSettings& t) {
  auto& s = State().settings;
  s.recongnize_strings = t.strings;
  s.tz_strip_qmarks = t.stripQuotes;
  s.p_recognize_vbtype_decl_chars = t.typeCharacters;
  s.p_keywords_enabled = t.keywords;
  s.each_char_is_separator = t.eachChar;
  s.tz_word_case = t.wordCase;
  s.tz_separator_case = t.separatorCase;
  s.tz_keyword_case = t.keywordCase;
  s.tz_id_case = t.idCase;
}

// With `inlineText`, the first text follows the schema in the same run, behind
// the end marker, so that it is converted right after the schema compiles.
Outcome RunEngine(const std::string& schema, const std::vector<std::string>& texts, const TokenizerSettings& settings,
                  bool inlineText, bool general, bool debug, EngineHost* host = nullptr) {
  test_support::ConsoleCapture console;
  ConverterEngine engine;
  engine.give_write_method(&console, "D");
  engine.SetHost(host);
  State().flags.generalPath = general;
  if (debug) engine.SetDebugOn();
  Outcome outcome;
  if (inlineText) {
    engine.Go("", schema + "|\r\n" + texts.front(), "N", "N");
    outcome.result += engine.GetResultText() + "\x01";
  } else {
    engine.Go("", schema, "N", "N");
  }
  Apply(settings);
  for (std::size_t t = inlineText ? 1 : 0; t < texts.size(); ++t) {
    engine.Go("t.txt", texts[t], "N", "N");
    outcome.result += engine.GetResultText() + "\x01";
  }
  for (const char* name : {"v", "sv", "token", "type", "@nest"}) outcome.variables += engine.GetVariableByName(name) + "\x01";
  outcome.console = test_support::Timeless(console.text);
  outcome.failures = engine.FailureReportCount();
  outcome.firstFailure = Described(FirstFailure(engine));
  State().flags.generalPath = false;
  State().output.console = nullptr;
  engine.SetHost(nullptr);
  return outcome;
}

// The first hundred rounds bring each hard case, each combination of the
// tokenizer's commands and of its switches in the store, and the bytes a
// scan must pass through unchanged.
TEST(FastPathDifferential, RandomSchemasAgreeWithTheGeneralPath) {
  Random random(20261214);
  std::vector<std::string> marksUnseen = kHardCaseMarks;
  for (int round = 0; round < 1000; ++round) {
    const bool early = round < 100;
    const std::string first = early ? kHardCases[static_cast<std::size_t>(round) % kHardCases.size()] : "";
    const int commands = early ? round % (1 << kTokenizerCommands.size()) : -1;
    const std::string schema = RandomSchema(random, Settings(random, commands), first);
    std::vector<std::string> texts;
    for (int t = Between(random, 1, 3); t > 0; --t) texts.push_back(RandomText(random));
    if (early) texts.front() += kHardBytes;
    const TokenizerSettings settings =
        early ? EnumeratedTokenizerSettings(static_cast<unsigned>(round)) : RandomTokenizerSettings(random);
    const bool inlineText = Chance(random, 20);
    for (const bool debug : {false, true}) {
      if (debug && round % 3 != 0) continue;  // traces are long: a third of the rounds suffice
      const Outcome reference = RunEngine(schema, texts, settings, inlineText, true, debug);
      const Outcome fast = RunEngine(schema, texts, settings, inlineText, false, debug);
      SCOPED_TRACE("round " + std::to_string(round) + (debug ? " (debug)" : "") + "\nschema:\n" + schema);
      ASSERT_TRUE(Agree(fast, reference));
      std::erase_if(marksUnseen, [&](const std::string& mark) {
        return reference.result.find(mark) != std::string::npos || reference.console.find(mark) != std::string::npos;
      });
    }
    if (round == 99) {
      EXPECT_EQ(marksUnseen, std::vector<std::string>{}) << "hard cases not met in the first 100 rounds";
    }
  }
}

// Every combination of the tokenizer's switches, those the schema sets and
// those set in the store, each with a random schema and text.
TEST(FastPathDifferential, EveryTokenizerSettingCombinationAgrees) {
  Random random(20261216);
  const unsigned commands = 1U << kTokenizerCommands.size();
  for (unsigned round = 0; round < 32 * commands; ++round) {
    const std::string schema =
        RandomSchema(random, TokenizerCommands(round / 32), kHardCases[round % kHardCases.size()]);
    const std::vector<std::string> texts = {RandomText(random, 30) + kHardBytes};
    const TokenizerSettings settings = EnumeratedTokenizerSettings(round);
    const Outcome reference = RunEngine(schema, texts, settings, false, true, false);
    const Outcome fast = RunEngine(schema, texts, settings, false, false, false);
    SCOPED_TRACE("round " + std::to_string(round) + "\nschema:\n" + schema);
    ASSERT_TRUE(Agree(fast, reference));
  }
}

// Long texts: the result grows past its first windows and the reserved
// room, the fast path passes many gates between its yields to the host, and
// a word longer than a scan goes between two yields.
TEST(FastPathDifferential, LongTextsAgreeWithTheGeneralPath) {
  Random random(20261215);
  for (int round = 0; round < 30; ++round) {
    const std::string schema = RandomSchema(random, Settings(random));
    std::vector<std::string> texts = {RandomText(random, 6000), RandomText(random, 6000)};
    for (std::string& text : texts)
      text.insert(static_cast<std::size_t>(Between(random, 0, static_cast<int>(text.size()))), std::string(2500, 'v'));
    const TokenizerSettings settings = RandomTokenizerSettings(random);
    const Outcome reference = RunEngine(schema, texts, settings, false, true, false);
    const Outcome fast = RunEngine(schema, texts, settings, false, false, false);
    SCOPED_TRACE("round " + std::to_string(round) + "\nschema:\n" + schema);
    ASSERT_TRUE(Agree(fast, reference));
  }
}

// The host runs while the fast path writes the result through an open
// window: what it reads then is only what has been written, never the
// window's unwritten room (zero bytes; the text holds none). The keyword
// "if" runs no rows, so gates also fall between tokens, not only between rows.
TEST(FastPathDifferential, TheHostReadsOnlyWrittenResults) {
  const std::string schema =
      "Keywords\r\n\\\\\r\n|native_separators.false\r\n|output_text_to_console.false\r\n"
      "-  .w  .&\r\n   .s  .&\r\n   if.k\r\n   .k  :\"<b>\"  .U  .&  :\"</b>\"\r\n   .eot  .end\r\n"
      "declared  .32\r\n  .10\r\n  .46\r\n  if.k\r\n  then.k\r\n";
  Random random(15);
  std::string text;
  while (text.size() < 200000) text += Pick(random, {"if", "then", "word", "x", "longer", " ", " ", "\n", "."});
  const Outcome reference = RunEngine(schema, {text}, TokenizerSettings{}, false, true, false);
  int reads = 0;
  std::string seen;
  testing::ScriptedHost host([&](int) {
    ++reads;
    if (seen.empty() && State().output.resultText.find('\0') != std::string::npos) seen = "a zero byte in the result";
  });
  // Host calls come at most every few milliseconds: run until some came.
  for (int run = 0; run < 400 && reads < 3; ++run) {
    const Outcome fast = RunEngine(schema, {text}, TokenizerSettings{}, false, false, false, &host);
    ASSERT_EQ(fast.result, reference.result);
  }
  EXPECT_GE(reads, 3);
  EXPECT_EQ(seen, "");
}


// Statements that raise the token again ("+") as their last row: the raised
// token is answered where it stands, and the statement that answers it may
// itself raise once more (a, after -r) or not (b). The markup conversion of
// the benchmarks, and a chain of raises, over texts of headings, paragraphs,
// stars and line ends.
TEST(FastPathDifferential, TokensRaisedAgainAgree) {
  const std::string chain =
      "Chained raises\r\n\\\\\r\n|native_separators.false\r\n"
      "-r  .w  :\"[\"  =a  +\r\n    \"*\".s  :\"*\"  =a  +\r\n    .s  .&\r\n    .eot  .end\r\n"
      "a  .w  :\"(\"  =b  +\r\n   \"*\".s  =b  +\r\n"
      "b  .w  .&  =-r\r\n   \"*\".s  :\"]\"  =-r\r\n   .s  .&  =-r\r\n";
  const std::string markup =
      "Markup\r\n\\\\\r\n|native_separators.false\r\n"
      "para  .w  .&\r\n      \"*\".s  :\"<em>\"  >em\r\n      .10  =held\r\n      .eot  :\"</p>\"  .end\r\n"
      "em  .w  .&\r\n    \"*\".s  :\"</em>\"  <\r\n    .10  .&\r\n"
      "held  .10  :\"</p>\"  .&  .&  <\r\n      .w  :\"\\n\"  =para  +\r\n      \"*\".s  :\"\\n\"  =para  +\r\n"
      "      .eot  :\"</p>\\n\"  .end\r\n"
      "-r  \"## \".s  :\"<h2>\"  >h2\r\n    \"# \".s  :\"<h1>\"  >h1\r\n    .10  .&\r\n"
      "    .w  :\"<p>\"  >para  +\r\n    \"*\".s  :\"<p>\"  >para  +\r\n    .eot  .end\r\n"
      "h1  .10  :\"</h1>\"  .&  <\r\n    .w  .&\r\n"
      "h2  .10  :\"</h2>\"  .&  <\r\n    .w  .&\r\n"
      "-  .s  .&\r\n";
  Random random(2026121525);
  for (int round = 0; round < 60; ++round) {
    std::string text;
    for (int piece = Between(random, 0, 80); piece > 0; --piece)
      text += Pick(random, {"# ", "## ", "a word", "and more words", "*", "*", "\n", "\n\n", "x", " "});
    for (const std::string& schema : {chain, markup}) {
      const Outcome reference = RunEngine(schema, {text}, TokenizerSettings{}, false, true, false);
      const Outcome fast = RunEngine(schema, {text}, TokenizerSettings{}, false, false, false);
      SCOPED_TRACE("round " + std::to_string(round) + "\ntext:\n" + text + "\nschema:\n" + schema);
      ASSERT_TRUE(Agree(fast, reference));
    }
  }
}

}  // namespace
}  // namespace tralvex
