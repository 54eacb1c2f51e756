#pragma once

// Binds the runner's console object to the engine for one scope. Unbinding on
// the way out makes the engine close its disk variables while the console
// still takes their closing lines; after that nothing reaches the object.

#include <string>
#include <utility>

#include "tralvex/converter_engine.h"

namespace tralvex::cli {

class ConsoleBinding {
 public:
  ConsoleBinding(ConverterEngine& engine, OutputSink& console, std::string mode)
      : engine_(engine), mode_(std::move(mode)) {
    engine_.give_write_method(&console, mode_);
  }
  ~ConsoleBinding() { engine_.give_write_method(nullptr, mode_); }
  ConsoleBinding(const ConsoleBinding&) = delete;
  ConsoleBinding& operator=(const ConsoleBinding&) = delete;

 private:
  ConverterEngine& engine_;
  std::string mode_;
};

}  // namespace tralvex::cli
