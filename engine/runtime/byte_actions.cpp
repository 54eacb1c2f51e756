// Byte actions read characters and byte-coded numbers straight from the
// current text; conversions reread the token text in another base.

#include "engine/runtime/byte_actions.h"

#include <cstdlib>

#include "common/numeric_text.h"
#include "engine/base/errors.h"
#include "engine/base/checked_numbers.h"
#include "engine/runtime/text_join.h"
#include "engine/runtime/tokenizer.h"
#include "engine/runtime/variables.h"

namespace tralvex {
namespace {

[[noreturn]] void BeyondTextEnd(Pos position, const std::string& more) {
  RaiseError2048(Join({"Action takes bytes from position beyond text end.\r\nPosition is ", std::to_string(position), more}));
}

// The code of the character at a 1-based position; reading below 1 fails
// as the host's read would.
std::int64_t CodeAt(const std::string& text, Pos at) {
  if (at < 1) RaiseInvalidCall();
  return static_cast<unsigned char>(text[static_cast<std::size_t>(at - 1)]);
}

// Four bytes, most significant first, as sign and magnitude.
std::int64_t SignAndMagnitude(std::int64_t b1, std::int64_t b2, std::int64_t b3, std::int64_t b4) {
  const std::int64_t magnitude = (b1 % 128) * 16777216 + b2 * 65536 + b3 * 256 + b4;
  return b1 > 127 ? -magnitude : magnitude;
}

// Reads the bytes the action names; false when "upto" has nothing to read up
// to (the status line says so).
bool ReadBytes(const ActionRecord& entry, const std::string& op1) {
  EngineState& s = State();
  TextCursor& c = s.cursor;
  const std::string& t = entry.actionType;
  if (t == "upto") {
    if (op1.empty()) {
      s.diag.statusLine = "Empty \"UpTo\" character or string.";
      return false;
    }
    FindToken(s, op1);
    return true;
  }
  if (!entry.operand1.empty()) c.position = ToWholeNumber(entry.operand1);
  const std::string& text = c.text;
  const Pos p = c.position;
  const auto length = static_cast<Pos>(text.size());
  const auto need = [&](Pos last) {
    if (last > length) BeyondTextEnd(p, "");
  };
  std::int64_t value = 0;
  Pos advance = 0;
  if (t == "char") {
    need(p);
    CodeAt(text, p);
    c.tokenText.assign(1, text[static_cast<std::size_t>(p - 1)]);
    c.position = p + 1;
    return true;
  }
  if (t == "2chars") {
    need(p + 1);
    CodeAt(text, p);
    c.tokenText = text.substr(static_cast<std::size_t>(p - 1), 2);
    c.position = p + 2;
    return true;
  }
  if (t.rfind("str", 0) == 0) {
    const std::int32_t n = ToWholeNumber(std::string_view(t).substr(3));
    if (p > length || n < 0 || p + n > length + 1)
      BeyondTextEnd(p, Join({", or \r\nincorrect number of characters ", std::to_string(n)}));
    CodeAt(text, p);
    c.tokenText = text.substr(static_cast<std::size_t>(p - 1), static_cast<std::size_t>(n));
    c.position = p + n;
    return true;
  }
  if (t == "byte") {
    need(p);
    value = CodeAt(text, p);
    advance = 1;
  } else if (t == "word" || t == "bword") {
    need(p + 1);
    const std::int64_t first = CodeAt(text, p);
    const std::int64_t second = CodeAt(text, p + 1);
    value = t == "word" ? first * 256 + second : first + second * 256;
    advance = 2;
  } else {  // "lword" or "blword"
    need(p + 3);
    const std::int64_t b[4] = {CodeAt(text, p), CodeAt(text, p + 1), CodeAt(text, p + 2), CodeAt(text, p + 3)};
    value = t == "lword" ? SignAndMagnitude(b[0], b[1], b[2], b[3]) : SignAndMagnitude(b[3], b[2], b[1], b[0]);
    advance = 4;
  }
  c.tokenText = std::to_string(value);
  c.position = p + advance;
  return true;
}

// An octal or hexadecimal literal; a text that begins with "&" names its own base.
std::int64_t RadixValue(const std::string& text, int radix) {
  if (text.empty() || text[0] != '&') return ReadRadixLiteral(text, radix);
  const char base = text.size() > 1 ? text[1] : '\0';
  if (base == 'H' || base == 'h') return ReadRadixLiteral(std::string_view(text).substr(2), 16);
  if (base == 'O' || base == 'o') return ReadRadixLiteral(std::string_view(text).substr(2), 8);
  return 0;
}

}  // namespace

bool IsByteAction(const std::string& t) {
  return t == "char" || t == "byte" || t == "2chars" || t == "word" || t == "bword" || t == "blword" ||
         t == "lword" || t == "upto" || t.rfind("str", 0) == 0;
}

void RunByteAction(const ActionRecord& entry, const std::string& op1) {
  // A failure without a host error of its own shows as number 0.
  EngineError failure(kErrNone, "");
  try {
    if (ReadBytes(entry, op1)) return;
  } catch (...) {
    failure = CaughtError();
  }
  RaiseError2048("Original exc. " + failure.WithContext("in Vantor's byte operations.").ToString());
}

void RunConversion(const ActionRecord& entry) {
  TextCursor& c = State().cursor;
  const std::string& t = entry.actionType;
  const char from = t.size() > 1 ? t[1] : '\0';
  const char to = t.size() > 2 ? t[2] : '\0';
  std::int64_t n = 0;
  if (from == 'c') {
    if (c.tokenText.empty()) RaiseInvalidCall();
    n = static_cast<unsigned char>(c.tokenText[0]);
  } else if (from == 'o' || from == 'h') {
    n = RadixValue(c.tokenText, from == 'o' ? 8 : 16);
  } else if (from == 'd') {
    n = ToWholeNumber(c.tokenText);
  }
  std::string result;
  if (to == 'c') result.assign(1, static_cast<char>(std::llabs(n) % 256));
  else if (to == 'd') result = std::to_string(n);
  else if (to == 'h') result = "conversion to hexadecimal is not done";
  else if (to == 'o') result = "conversion to octal is not done";
  else result = "this conversion is not done";
  if (!entry.target.empty()) SetVariable(entry.target, result);
  else c.tokenText = std::move(result);
}

}  // namespace tralvex
