#pragma once

#include <string>

#include "tralvex/export.h"

namespace tralvex {

// Console object bound with give_write_method: the desktop console receives
// writes(), the web page writer receives Write(). A host implements the one
// it is bound as.
class TRALVEX_API OutputSink {
 public:
  virtual ~OutputSink() = default;
  virtual void writes(const std::string& text) { (void)text; }
  virtual void Write(const std::string& text) { (void)text; }
  // A message-box text that no host showed as a box (no host bound, or
  // message boxes not permitted). The console gets the same text as well, so
  // a host without boxes may ignore this or show the text elsewhere.
  virtual void UnshownMessage(const std::string& text) { (void)text; }
};

// Services of the caller's window system that the engine may use while it
// runs: letting pending window events run, and showing a message box.
class TRALVEX_API EngineHost {
 public:
  virtual ~EngineHost() = default;
  virtual void ProcessEvents() {}
  virtual void MessageBox(const std::string& text) { (void)text; }
};

}  // namespace tralvex
