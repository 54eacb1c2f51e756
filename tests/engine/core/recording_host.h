#pragma once

// Test doubles for the engine's host services: a console that records what
// it receives, and a host that records message boxes and runs a scripted
// action at every event-processing call.

#include <functional>
#include <string>
#include <vector>

#include "tralvex/host.h"

namespace tralvex::testing {

class RecordingSink : public OutputSink {
 public:
  void writes(const std::string& text) override {
    desktopCalls.push_back(text);
    desktop += text;
  }
  void Write(const std::string& text) override {
    webCalls.push_back(text);
    web += text;
  }
  void UnshownMessage(const std::string& text) override { unshown.push_back(text); }
  void Clear() {
    desktopCalls.clear();
    webCalls.clear();
    desktop.clear();
    web.clear();
    unshown.clear();
  }

  std::vector<std::string> desktopCalls;
  std::vector<std::string> webCalls;
  std::string desktop;
  std::string web;
  std::vector<std::string> unshown;  // message-box texts no host showed
};

class ScriptedHost : public EngineHost {
 public:
  // Runs onEvents(n) at the n-th call (1-based); stops answering after
  // `limit` calls so that a faulty wait cannot hang a test.
  explicit ScriptedHost(std::function<void(int)> onEvents = {}, int limit = 10000)
      : onEvents_(std::move(onEvents)), limit_(limit) {}

  void ProcessEvents() override {
    ++eventCalls;
    if (eventCalls > limit_) {
      exceededLimit = true;
      if (onLimit) onLimit();
      return;
    }
    if (onEvents_) onEvents_(eventCalls);
  }
  void MessageBox(const std::string& text) override { boxes.push_back(text); }

  int eventCalls = 0;
  bool exceededLimit = false;
  std::function<void()> onLimit;
  std::vector<std::string> boxes;

 private:
  std::function<void(int)> onEvents_;
  int limit_;
};

}  // namespace tralvex::testing
