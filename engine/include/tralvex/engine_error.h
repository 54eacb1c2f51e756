#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <utility>

#include "tralvex/export.h"

namespace tralvex {

// The one failure type of the engine: a number and a description.
// 2048 ends the current text, 2064 stops all processing, 2056 becomes an
// "exc" event; other numbers are host failures (file errors, conversions).
class TRALVEX_API EngineError : public std::exception {
 public:
  EngineError(std::int32_t number, std::string description)
      : number_(number), description_(std::move(description)) {}

  std::int32_t number() const noexcept { return number_; }
  const std::string& description() const noexcept { return description_; }
  const char* what() const noexcept override { return description_.c_str(); }

 private:
  std::int32_t number_;
  std::string description_;
};

}  // namespace tralvex
