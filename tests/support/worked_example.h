#pragma once

// The parenthesis schema used by many tests: free text, the two backslashes,
// then statements that turn "a (b) c" into "a[*]c".

namespace tralvex::test_support {

inline constexpr const char* kParenthesisSchema =
    "Example\r\n"
    "\\\\\r\n"
    "-r  \"(\".s  >paren  :\"[\"\r\n"
    "    .w  .&\r\n"
    "paren  \")\".s  <  :\"]\"\r\n"
    "    .w  :\"*\"\r\n"
    "-  .eot  .end\r\n";

}  // namespace tralvex::test_support
