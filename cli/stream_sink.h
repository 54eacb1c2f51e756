#pragma once

// The runner's console: every engine text goes unchanged to one stream, or
// nowhere when the console is dropped. A message-box text, which the runner
// cannot show, also goes to standard error unless the console is there.

#include <cstdio>
#include <string>

#include "tralvex/host.h"

namespace tralvex::cli {

class StreamSink : public OutputSink {
 public:
  explicit StreamSink(std::FILE* stream) : stream_(stream) {}
  void writes(const std::string& text) override { Put(text); }
  void Write(const std::string& text) override { Put(text); }
  void UnshownMessage(const std::string& text) override {
    if (stream_ == stderr) return;
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fputs("\r\n", stderr);
  }

 private:
  void Put(const std::string& text) {
    if (stream_ != nullptr) std::fwrite(text.data(), 1, text.size(), stream_);
  }
  std::FILE* stream_;
};

}  // namespace tralvex::cli
