#include "engine/runtime/escapes.h"

namespace tralvex {

QuotedString ReadQuotedString(std::string_view, Pos, char, char, char) { return {}; }
std::string ExpandEscapes(const std::string& text) { return text; }
std::string DecodeDisplayEscapes(std::string_view text, char) { return std::string(text); }
std::string HexEncode(std::string_view text) { return std::string(text); }
std::string HexDecode(std::string_view text) { return std::string(text); }
std::string LookupKeyValue(std::string_view, std::string_view, std::string_view, bool) { return {}; }
std::string CaretForm(std::string_view text) { return std::string(text); }
std::string EscapedForm(std::string_view text) { return std::string(text); }
std::string TokenDisplayForm(std::string_view token) { return std::string(token); }

}  // namespace tralvex
