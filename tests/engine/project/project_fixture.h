#pragma once

// The engine store set up by hand for the project tests: fresh defaults,
// the variables, a console that records, and a temporary folder.

#include <gtest/gtest.h>

#include <string>

#include "engine/base/engine_state.h"
#include "engine/runtime/variables.h"
#include "support/temp_folder.h"

#include "support/console_capture.h"

namespace tralvex::project_test {

using RecordingSink = test_support::ConsoleCapture;

class ProjectFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    State() = EngineState{};
    InitVariables();
    State().output.desktopMode = true;
    State().output.console = &console;
  }

  void TearDown() override {
    State().diskVariables.reset();
    State().output.console = nullptr;
  }

  RecordingSink console;
  testing_support::TempFolder dir;
};

}  // namespace tralvex::project_test
