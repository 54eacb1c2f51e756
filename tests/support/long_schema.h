#pragma once

// A schema long enough to compile that a bound host's events run many times
// meanwhile: 900 statements of 60 actions each, and one unknown action
// (`.zz`, line 903) at the end.

#include <string>

namespace tralvex::testing_support {

inline std::string LongSchema() {
  std::string schema = "A long schema.\r\n\\\\\r\n";
  for (int n = 0; n < 900; ++n) {
    schema += "-r  word" + std::to_string(n) + ".w ";
    for (int k = 0; k < 60; ++k) schema += " :\"" + std::to_string(k) + "\"";
    schema += "\r\n";
  }
  return schema + "-r  y.w  .zz\r\n-r  .eot  .end\r\n";
}

}  // namespace tralvex::testing_support
