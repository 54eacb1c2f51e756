#pragma once

// A console sink that keeps everything the engine writes.

#include <string>

#include "tralvex/host.h"

namespace tralvex::test_support {

struct ConsoleCapture : OutputSink {
  std::string text;
  void writes(const std::string& t) override { text += t; }
};

}  // namespace tralvex::test_support
