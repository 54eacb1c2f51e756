#pragma once

// The runner's console: every engine text goes unchanged to one stream, or
// nowhere when the console is dropped.

#include <cstdio>
#include <string>

#include "tralvex/host.h"

namespace tralvex::cli {

class StreamSink : public OutputSink {
 public:
  explicit StreamSink(std::FILE* stream) : stream_(stream) {}
  void writes(const std::string& text) override { Put(text); }
  void Write(const std::string& text) override { Put(text); }

 private:
  void Put(const std::string& text) {
    if (stream_ != nullptr) std::fwrite(text.data(), 1, text.size(), stream_);
  }
  std::FILE* stream_;
};

}  // namespace tralvex::cli
