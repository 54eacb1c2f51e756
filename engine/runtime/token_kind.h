#pragma once

// The token types the tokenizer makes, as numbers. Types are texts wherever
// a schema or a caller can see them; the per-token path works on the number
// and makes the text only when something reads it.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tralvex {

enum class TokenKind : std::uint8_t {
  Separator,   // "s"
  Word,        // "w"
  Keyword,     // "k"
  Number,      // "n"
  Identifier,  // "id"
  String,      // "str"
  EndOfText,   // "eot"
  Failure,     // "exc"
  Other,       // any other type text (raised events, "", run events)
};

inline constexpr std::size_t kBuiltInTokenKinds = 8;

// The type text of a built-in kind; empty for TokenKind::Other.
inline const std::string& TokenKindText(TokenKind kind) {
  static const std::array<std::string, kBuiltInTokenKinds + 1> kTexts = {"s",   "w",   "k",   "n", "id",
                                                                         "str", "eot", "exc", ""};
  return kTexts[static_cast<std::size_t>(kind)];
}

inline TokenKind TokenKindOf(std::string_view type) {
  switch (type.size()) {
    case 1:
      switch (type[0]) {
        case 's': return TokenKind::Separator;
        case 'w': return TokenKind::Word;
        case 'k': return TokenKind::Keyword;
        case 'n': return TokenKind::Number;
        default: return TokenKind::Other;
      }
    case 2:
      return type == "id" ? TokenKind::Identifier : TokenKind::Other;
    case 3:
      return type == "str" ? TokenKind::String
             : type == "eot" ? TokenKind::EndOfText
             : type == "exc" ? TokenKind::Failure
                             : TokenKind::Other;
    default:
      return TokenKind::Other;
  }
}

}  // namespace tralvex
