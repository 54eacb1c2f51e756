/*
 * Checks how proc_Instruction matches the current token against the compiled statements and what
 * it puts on the global queue. Statements are tested in compiled order and the first match wins. A
 * match depends on the token type, the pattern, the nest and the case settings. The fixture builds
 * the statements by hand, and Recognise runs one token and returns the queued entries in the order
 * they will run. The tests also cover failure tokens, raised events, lookup tables, queue overflow
 * and debug output.
 */
#include <gtest/gtest.h>

#include "engine/diagnostics/trace.h"
#include "engine/runtime/dialog.h"
#include "engine/runtime/global_queue.h"
#include "engine/runtime/recognition.h"
#include "runtime_fixture.h"

namespace tralvex::runtime_test {
namespace {

class RecognitionTest : public RuntimeFixture {
 protected:
  // Recognises a token and returns the texts of the entries queued, top first.
  std::vector<std::string> Recognise(const std::string& text, const std::string& type) {
    // The token is handed over through the cursor fields, which proc_Instruction reads.
    State().cursor.tokenText = text;
    State().cursor.tokenType = type;
    proc_Instruction(State());
    std::vector<std::string> queued;
    const std::vector<ActionRecord> entries = QueuedRecords();
    // The last stored entry is the top of the queue, so walking backwards lists the entries in the
    // order they run.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) queued.push_back(it->operand1);
    // Emptied so the next call sees only its own entries.
    ClearQueue(State().queue);
    return queued;
  }

  // A statement that queues one output action carrying its own name.
  void Answer(const std::string& name, const std::string& pattern, const std::string& type,
              std::vector<std::int32_t> nest = {kRoot}) {
    // The statement's only action is "&" with the answer's name as operand 1, so the queued text
    // shows which statement matched.
    AddStatement(std::move(nest), pattern, type, {Act("&", name)});
  }

  // A last statement for any token in any state, so that a token that the
  // statements before it must not take gives exactly this answer.
  void AnswerTheRest() { Answer("unmatched", "", "a", {kAny}); }

  using Q = std::vector<std::string>;
  // What Recognise returns when only the catch-all statement matched.
  const Q unmatched{"unmatched"};
};

// A "w" token matches "w-first" before "w-second". An "id" token reaches "any" first, before the
// list and the "id" statement, because type "a" takes any token. After three calls the dialog
// counter reads 3, one for each recognition.
TEST_F(RecognitionTest, FirstMatchingStatementInCompiledOrderWins) {
  Answer("w-first", "", "w");
  Answer("any", "", "a");
  Answer("w-second", "", "w");
  Answer("list", "", ":w:id:");
  Answer("id", "", "id");
  EXPECT_EQ(Recognise("x", "w"), Q{"w-first"});
  EXPECT_EQ(Recognise("x", "id"), Q{"any"});
  EXPECT_EQ(Recognise("x", "s"), Q{"any"});
  EXPECT_EQ(State().stats.dialogNumber, 3);
}

TEST_F(RecognitionTest, TypeTestsOfListsAnyAndRaisedTypes) {
  Answer("list", "", ":w:id:");
  Answer("any", "", "a");
  struct Case {
    const char* type;
    const char* answer;
  };
  // The list ":w:id:" also takes the types i and d, which are not written in it. n and the raised
  // type myevent fall through to "a".
  const Case cases[] = {{"w", "list"}, {"id", "list"}, {"i", "list"}, {"d", "list"}, {"n", "any"}, {"myevent", "any"}};
  for (const Case& c : cases) EXPECT_EQ(Recognise("x", c.type), Q{c.answer}) << c.type;
}

// A failure token of type "exc" is not taken by "a". It queues nothing, ends the text, prints its
// text between line breaks and counts one failure report.
TEST_F(RecognitionTest, AnyEventDoesNotTakeFailureTokens) {
  Answer("any", "", "a");
  EXPECT_EQ(Recognise("report", "exc"), Q{});
  EXPECT_TRUE(State().flags.endOfText);
  EXPECT_NE(console.text.find("\r\nreport\r\n"), std::string::npos);
  EXPECT_EQ(State().diag.failureReports, 1);
}

// Word patterns follow word_case_sensetive, which starts out true here, so BEGIN matches Begin
// only after it is turned off. The string token stays case-exact either way and keeps its type.
TEST_F(RecognitionTest, PatternComparisonFollowsTheCaseSwitchOfTheTokenType) {
  Answer("begin", "Begin", "w");
  Answer("Str", "\"A\"", "str");
  AnswerTheRest();
  EXPECT_EQ(Recognise("BEGIN", "w"), unmatched);
  State().settings.word_case_sensetive = false;
  EXPECT_EQ(Recognise("BEGIN", "w"), Q{"begin"});
  EXPECT_EQ(Recognise("\"a\"", "str"), unmatched);  // other types compare exactly
  EXPECT_EQ(Recognise("\"A\"", "str"), Q{"Str"});
  EXPECT_EQ(State().cursor.tokenType, "str");
}

// The statement's nest is compared with the top levels of the runtime nest. {root, any, paren}
// needs three levels, so it fails on [root, paren] and matches on [root, root, paren], where kAny
// stands in for the middle root.
TEST_F(RecognitionTest, NestPatternIsComparedWithTheTopOfTheNest) {
  const std::int32_t paren = AddState("paren");
  Answer("root-w", "", "w", {kRoot});
  Answer("paren-w", "", "w", {paren});
  Answer("deep", "", "s", {kRoot, kAny, paren});
  AnswerTheRest();
  EXPECT_EQ(Recognise("b", "w"), Q{"root-w"});
  SetNest({kRoot, paren});
  EXPECT_EQ(Recognise("b", "w"), Q{"paren-w"});
  EXPECT_EQ(Recognise(";", "s"), unmatched);
  SetNest({kRoot, kRoot, paren});
  EXPECT_EQ(Recognise(";", "s"), Q{"deep"});
  EXPECT_TRUE(NestPatternMatches(State().nest, {kAny, paren}));
  // A pattern longer than the nest, four levels against three, never matches.
  EXPECT_FALSE(NestPatternMatches(State().nest, {kAny, kAny, kAny, paren}));
  // NestNames lists the levels from the bottom, one per line. NestLine puts them on one line with
  // a space after each.
  EXPECT_EQ(NestNames(), "-r\n-r\nparen\n");
  EXPECT_EQ(NestLine(), "-r -r paren ");
}

// Type "l" looks the token up in a variable that holds one name per line. Only whole lines count,
// so "bet" fails, and only word and id tokens take part. A last name without a closing newline is
// not found.
TEST_F(RecognitionTest, WordListedInVariable) {
  Answer("listed", "names", "l");
  AnswerTheRest();
  SetVariable("names", "alpha\nbeta\n");
  EXPECT_EQ(Recognise("beta", "w"), Q{"listed"});
  EXPECT_EQ(Recognise("alpha", "id"), Q{"listed"});
  EXPECT_EQ(Recognise("beta", "s"), unmatched);
  EXPECT_EQ(Recognise("bet", "w"), unmatched);
  SetVariable("names", "alpha\nbeta");
  EXPECT_EQ(Recognise("beta", "w"), unmatched);
}

// Type "?" reads the variable as CRLF-separated "key value" lines. A hit puts the value in
// p_string, while a miss sets the lookup position to 0 and empties p_string.
TEST_F(RecognitionTest, LookupTableKeySetsTheLookupEntry) {
  Answer("found", "dict", "?");
  AnswerTheRest();
  SetVariable("dict", "\r\ndog chien\r\ncat chat");
  EXPECT_EQ(Recognise("cat", "w"), Q{"found"});
  EXPECT_EQ(GetVariable("p_string"), "chat");
  EXPECT_EQ(Recognise("cow", "w"), unmatched);
  EXPECT_EQ(State().vars.lookupPosition, 0);
  EXPECT_EQ(GetVariable("p_string"), "");
  EXPECT_EQ(Recognise("dog", "s"), unmatched);  // separators are never keys
}

// Three actions come off the queue as a, b, c, and the queue's high-water mark records 3.
TEST_F(RecognitionTest, ActionsComeOffTheQueueInWrittenOrder) {
  AddStatement({kRoot}, "", "w", {Act("&", "a"), Act("&", "b"), Act("&", "c")});
  EXPECT_EQ(Recognise("x", "w"), (Q{"a", "b", "c"}));
  EXPECT_EQ(State().stats.maxQueue, 3);
}

// An event with empty text takes the token text. The event written as type d also takes the token
// type, so it becomes tok.w. Event("y", "lit", "P") keeps its own text. The first written event
// sits at the highest index.
TEST_F(RecognitionTest, RaisedEventsAreCompletedWithTheCurrentToken) {
  AddStatement({kRoot}, "", "w", {Event("d"), Event("x"), Event("y", "lit", "P")});
  State().cursor.tokenText = "tok";
  State().cursor.tokenType = "w";
  proc_Instruction(State());
  const std::vector<ActionRecord> entries = QueuedRecords();
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[2].operand1 + "." + entries[2].actionType, "tok.w");
  EXPECT_EQ(entries[1].operand1 + "." + entries[1].actionType, "tok.x");
  EXPECT_EQ(entries[0].operand1 + "." + entries[0].actionType, "lit.y");
}

// Raising exc ends the statement, so "after" is never queued. The exc entry's text starts with the
// spaced heading followed by the raised text.
TEST_F(RecognitionTest, RaisingFailureDropsTheActionsBehindIt) {
  AddStatement({kRoot}, "", "w", {Act("&", "before"), Event("exc", "boom", "P"), Act("&", "after")});
  State().cursor.tokenText = "x";
  State().cursor.tokenType = "w";
  proc_Instruction(State());
  const std::vector<ActionRecord> entries = QueuedRecords();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[1].operand1, "before");
  EXPECT_EQ(entries[0].actionType, "exc");
  EXPECT_EQ(entries[0].operand1.rfind("E x c e p t i o n :   boom\r\n", 0), 0u);
}

// With no statements at all, bot queues nothing and leaves the text running, and so does eot. eop
// ends the text. A word token queues an unrecognised-event exception, and none of this prints to
// the console.
TEST_F(RecognitionTest, UnrecognisedEventsByType) {
  EXPECT_EQ(Recognise("txt", "bot"), Q{});
  EXPECT_FALSE(State().flags.endOfText);
  Recognise("", "eot");
  EXPECT_FALSE(State().flags.endOfText);
  Recognise("unit", "eop");
  EXPECT_TRUE(State().flags.endOfText);
  State().flags.endOfText = false;
  const Q queued = Recognise("x", "w");
  ASSERT_EQ(queued.size(), 1u);
  EXPECT_EQ(queued[0].rfind("E x c e p t i o n :   UNRECOGNIZED EVENT\r\n", 0), 0u);
  EXPECT_EQ(console.text, "");
}

TEST_F(RecognitionTest, QueueOverflowStopsTheRun) {
  AddStatement({kRoot}, "", "w", {Act("&", "one")});
  // With 4999 entries already queued, one more push fails: the run stops and the error is saved
  // and printed as 2064.
  State().queue.entries.resize(4999);
  State().cursor.tokenType = "w";
  proc_Instruction(State());
  EXPECT_TRUE(State().flags.stop);
  EXPECT_EQ(State().diag.savedDescription, "No space in global queue.");
  EXPECT_NE(console.text.find("2064 No space in global queue."), std::string::npos);
}

// With debug on, the console shows the token, the matched statement's number and the queued entry
// as operand 1, then the action type, then separators.
TEST_F(RecognitionTest, DebugLinesNameTheStatement) {
  Answer("any", "", "a");
  State().flags.debug = true;
  Recognise("x", "w");
  EXPECT_NE(console.text.find("TOKEN:x"), std::string::npos);
  EXPECT_NE(console.text.find("r e c o g n i z e d   a s  ANY event as #1"), std::string::npos);
  EXPECT_NE(console.text.find("  TO QUEUE:   :   any.&.."), std::string::npos) << console.text;
}

}  // namespace
}  // namespace tralvex::runtime_test
