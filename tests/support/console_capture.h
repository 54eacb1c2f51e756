#pragma once

// A console sink that keeps everything the engine writes.

#include <gtest/gtest.h>

#include <string>

#include "engine/base/engine_state.h"
#include "tralvex/host.h"

namespace tralvex::test_support {

struct ConsoleCapture : OutputSink {
  std::string text;
  void writes(const std::string& t) override { text += t; }
};

// A fresh engine store whose console is captured in `console`.
class FreshStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    State() = EngineState();
    State().output.console = &console;
    State().output.desktopMode = true;
  }
  void TearDown() override { State().output.console = nullptr; }
  ConsoleCapture console;
};

}  // namespace tralvex::test_support
