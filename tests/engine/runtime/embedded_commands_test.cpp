#include "engine/runtime/embedded_commands.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/base/engine_state.h"
#include "tralvex/engine_error.h"

#include "support/console_capture.h"

namespace tralvex {
namespace {

using EmbeddedCommandsTest = test_support::FreshStoreTest;

TEST_F(EmbeddedCommandsTest, HelloWritesItsLineAndLeavesDebugOff) {
  struct Case {
    bool debugBefore;
    std::string parameter;
    std::string line;
  } cases[] = {{false, "world", "hello world\r\n"}, {true, "world", "hello world\r\n"}, {false, "", "hello \r\n"}};
  for (const Case& c : cases) {
    console.text.clear();
    State().flags.debug = c.debugBefore;
    RunEmbeddedCommand("hello", c.parameter);
    EXPECT_EQ(console.text, c.line);
    EXPECT_FALSE(State().flags.debug);
  }
}

TEST_F(EmbeddedCommandsTest, UnknownCommandsStopTheRun) {
  for (const std::string name : {"Hello", "hello ", "", "debug"}) {
    try {
      RunEmbeddedCommand(name, "world");
      ADD_FAILURE() << name;
    } catch (const EngineError& e) {
      EXPECT_EQ(e.number(), 2064);
      EXPECT_EQ(e.description(), "Command `" + name + "` does not exist ...");
    }
  }
  EXPECT_EQ(console.text, "");
}

}  // namespace
}  // namespace tralvex
