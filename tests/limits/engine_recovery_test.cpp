// Failures never reach the host: every one ends as a report, after which
// the engine goes on with the next text (2048), or refuses further work
// until a new engine object is made, which then converts as usual. Schemas
// that never end their text are stopped by the host through command_stop.

#include <ostream>
#include <string>
#include <utility>

#include "limits/limits_fixture.h"

namespace tralvex::limits {
namespace {

const std::string kEndAtEot = "-  .eot  .end" + kCrLf;

// A fresh engine object on the same thread converts the hello example.
std::string FreshEngineResult() {
  Console console;
  ConverterEngine fresh;
  fresh.give_write_method(&console, "D");
  fresh.Go("hello.txt", "Hello" + kCrLf + "\\\\" + kCrLf + "-r  .w  :\"[\"  .&  :\"] \"" + kCrLf + kEndAtEot, "N", "N");
  fresh.Go("source.txt", "Hello brave world", "N", "N");
  return fresh.GetResultText();
}

struct FailingRun {
  const char* what;
  std::string statements;
  std::string text;
  std::string report;  // the report's first line
  bool stops;
};

void PrintTo(const FailingRun& run, std::ostream* os) { *os << run.what; }

class EngineRecovery : public EngineRun, public ::testing::WithParamInterface<FailingRun> {};

TEST_P(EngineRecovery, TheFailureEndsAsAReportAndTheEngineRunsAgain) {
  const FailingRun& run = GetParam();
  EXPECT_NO_THROW({
    Compile(run.statements);
    Convert(run.text);
  });
  EXPECT_TRUE(ConsoleHas(run.report)) << console.text;
  EXPECT_GE(engine.FailureReportCount(), 1);
  if (run.stops) {
    EXPECT_TRUE(Stopped());
  } else {
    EXPECT_FALSE(Stopped());
    EXPECT_EQ(Convert(" "), "done");
  }
  EXPECT_EQ(FreshEngineResult(), "[Hello] [brave] [world] ");
}

INSTANTIATE_TEST_SUITE_P(
    Failures, EngineRecovery,
    ::testing::Values(FailingRun{"compile", "a,b,c,d,e,f,g,h,i,j,k  .w" + kCrLf, "x",
                                 ReportLine(2064, "error in schema: states' nest is greater than 10"), true},
                      FailingRun{"byte_action", "-r  .w  .str5" + kCrLf + "-  .eot  :\"done\"  .end" + kCrLf, "ab",
                                 "E x c e p t i o n :   2048 Original exc. 2048 Action takes bytes", false},
                      FailingRun{"operation", "-r  .w  ..+n" + kCrLf + "-  .eot  :\"done\"  .end" + kCrLf, "ab",
                                 "E x c e p t i o n :   2048  In operation: \"+n\"," + kCrLf, false},
                      FailingRun{"escape_from_the_text",
                                 "-r  .w  :\"\\#$token \"" + kCrLf + "-  .eot  :\"done\"  .end" + kCrLf, "\\q",
                                 ReportLine(2048, "Unexpected character 'q' after escape character \\"), false},
                      FailingRun{"unknown_action", "-r  .w  .qq" + kCrLf + kEndAtEot, "ab",
                                 ReportLine(2064, "Unknown action type: 'qq'"), true},
                      FailingRun{"unknown_command", "-r  .w  ..nosuch.1" + kCrLf + kEndAtEot, "ab",
                                 ReportLine(2064, "Command `nosuch` does not exist ..."), true},
                      FailingRun{"missing_file", "-r  .w  ..FLEN.\"/no/such/file\"" + kCrLf + kEndAtEot, "ab",
                                 "E x c e p t i o n :   53 File not found", true},
                      FailingRun{"unrecognized_event",
                                 "-r  .w  +\"x\".boom" + kCrLf + "-  .eot  :\"done\"  .end" + kCrLf, "ab",
                                 "E x c e p t i o n :   UNRECOGNIZED EVENT", false}),
    [](const ::testing::TestParamInfo<FailingRun>& info) { return std::string(info.param.what); });

// Calls command_stop once a variable of the run reaches a value.
class StoppingHost : public EngineHost {
 public:
  StoppingHost(ConverterEngine& engine, std::string variable, int value)
      : engine_(engine), variable_(std::move(variable)), value_(value) {}
  void ProcessEvents() override {
    const std::string now = engine_.GetVariableByName(variable_);
    if (!now.empty() && std::stoi(now) >= value_) engine_.command_stop();
  }

 private:
  ConverterEngine& engine_;
  std::string variable_;
  int value_;
};

struct EndlessRun {
  const char* what;
  std::string statements;
  std::string variable;  // stop once it reaches 30
  std::string evidence;  // on the console
};

void PrintTo(const EndlessRun& run, std::ostream* os) { *os << run.what; }

class EndlessSchemas : public EngineRun, public ::testing::WithParamInterface<EndlessRun> {};

// Answering both "eot" and "exc" without ending keeps the text open forever;
// restarting at every "eop" repeats the unit forever. Only a stop ends them.
TEST_P(EndlessSchemas, AStopFromTheHostEndsThemCleanly) {
  const EndlessRun& run = GetParam();
  Compile(run.statements);
  StoppingHost host(engine, run.variable, 30);
  engine.SetHost(&host);
  EXPECT_NO_THROW(engine.Go("source.txt", "ab", "N", "N"));
  engine.SetHost(nullptr);
  EXPECT_GE(std::stoi(engine.GetVariableByName(run.variable)), 30);
  EXPECT_TRUE(ConsoleHas(run.evidence)) << console.text;
  EXPECT_TRUE(Stopped());
  EXPECT_EQ(FreshEngineResult(), "[Hello] [brave] [world] ");
}

INSTANTIATE_TEST_SUITE_P(
    Runs, EndlessSchemas,
    ::testing::Values(EndlessRun{"end_of_text_answered",
                                 "-r  .w  .&" + kCrLf + "-  .eot  ..+n.1" + kCrLf + "   .exc  ..+n.1" + kCrLf, "n",
                                 "PROJECTS STOPPED"},
                      EndlessRun{"restarting", "-  .eop  ..restart_project" + kCrLf + "   .w  .&" + kCrLf + kEndAtEot,
                                 "p_round", "RESTARTING PROJECT-UNIT source.txt" + kCrLf}),
    [](const ::testing::TestParamInfo<EndlessRun>& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace tralvex::limits
