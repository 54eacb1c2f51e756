/*
 * Carries out the one-character operators that start an operation's name, on the variable named by
 * the rest of the name. PerformOperation picks the operator. PrepareOperands then reads operand 2
 * as text and, as the operator needs, operand 1's value and both as numbers. Apply then writes the
 * result back or sets the queue's skip mode. A non-numeric operand gives a message raised after
 * the try block. Any error raised inside is saved and raised again as error 2048, naming the
 * operation, the operands and the status line.
 */
#include "engine/runtime/operations.h"

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string_view>

#include "common/letter_case.h"
#include "common/numeric_text.h"
#include "engine/base/checked_numbers.h"
#include "engine/base/engine_state.h"
#include "engine/base/errors.h"
#include "engine/diagnostics/trace.h"
#include "engine/runtime/variables.h"

namespace tralvex {
namespace {

// Every operator character; IsOperationName and PerformOperation test a name's first character
// against it.
constexpr std::string_view kOperators = "=&@]#[~{}?12648+-*/\\%^|:!><";
// Operators that read operand 1's value, and those that need numbers.
constexpr std::string_view kNeedsA = "&@~{}?+-*/\\%^|:!><";
// Operand 2 must read as a number for the byte writers 1 2 4 6 8 and for the arithmetic, bitwise
// and comparison operators.
constexpr std::string_view kNeedsB = "12648+-*/\\%^|:!><";
constexpr std::string_view kNeedsNumericA = "+-*/\\%^|:!><";

bool In(std::string_view set, char c) { return set.find(c) != std::string_view::npos; }

// One operation's inputs and derived values, filled by PrepareOperands; fields the operator does
// not need keep their empty or zero defaults.
struct Operands {
  std::string name;
  std::string operand2;
  std::string mode2;
  std::string b;  // operand 2 as text
  std::string v;  // operand-1 variable
  std::string a;  // its value
  // Numbers: doubles for "/", whole 32-bit numbers for every other operator.
  double realB = 0;
  double realA = 0;
  std::int32_t B = 0;
  std::int32_t A = 0;
};

// Mode "p" names a variable: the token variable when empty, or the text itself when it starts with
// a digit, so "p" with "12x" gives "12x". Any other mode gives the operand text as written.
std::string Operand2Text(const std::string& operand2, const std::string& mode2) {
  if (mode2 != "p") return operand2;
  if (operand2.empty()) return GetVariable("token");
  if (operand2[0] >= '0' && operand2[0] <= '9') return operand2;
  return GetVariable(operand2);
}

// An empty text is 0; anything else must read as a number.
std::optional<double> NumberOf(const std::string& text) {
  // An unset variable thus counts as 0 instead of failing.
  if (text.empty()) return 0.0;
  return ParseNumber(text);
}

// Whole numbers round half to even and must fit in 32 bits; "/" keeps doubles.
void ToOperandNumber(const std::string& text, char op, double& real, std::int32_t& whole) {
  // Only "/" sets the double, so A and B stay 0 for it and realA and realB stay 0 for every other
  // operator.
  const std::string_view number = text.empty() ? std::string_view("0") : std::string_view(text);
  if (op == '/') real = ToDouble(number);
  else whole = ToWholeNumber(number);
}

// Reads the operands the operator needs. An operand that is not a number
// comes back as the message of its failure (empty when all are ready).
std::string PrepareOperands(Operands& o, char op) {
  // Operand 2's text is read for every operator, since "=", "&", "@", "]", "#" and the set
  // operators use it as text.
  o.b = Operand2Text(o.operand2, o.mode2);
  if (In(kNeedsB, op)) {
    if (!NumberOf(o.b)) {
      return " In operation: \"" + o.name + "\",\r\n Operand 2: " + o.operand2 + "\r\n has value: " + o.b +
             "\r\n which is not a long or double number.\r\n" +
             (o.mode2 != "p" ? "Operand 2 came from the (unescaped)string.\r\n"
                             : "Operand 2 is a variable or numeric constant.\r\n");
    }
    ToOperandNumber(o.b, op, o.realB, o.B);
  }
  // Operand 1 is read only where its value matters; "=" and the byte writers overwrite the
  // variable without reading it.
  if (In(kNeedsA, op)) o.a = GetVariable(o.v);
  if (In(kNeedsNumericA, op)) {
    if (!NumberOf(o.a)) {
      return " In operation: " + o.name + ",\r\n Operand 1: " + o.v + "\r\n has value: " + o.a +
             "\r\n which is not a long or double number.";
    }
    ToOperandNumber(o.a, op, o.realA, o.A);
  }
  return {};
}

// Codes outside 0..255 raise an invalid call, so every byte writer fails on a value too large for
// its bytes.
std::string Chr(std::int64_t code) {
  if (code < 0 || code > 255) RaiseInvalidCall();
  return std::string(1, static_cast<char>(static_cast<unsigned char>(code)));
}

int Code(const std::string& s, std::size_t i) { return static_cast<unsigned char>(s[i]); }

// Integer results leaving the 32-bit range are carried as doubles.
std::string IntegerText(std::int64_t value) {
  // For example 2147483647 + 1 gives 2147483648, which is written through FormatDouble.
  if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
    return FormatDouble(static_cast<double>(value));
  return std::to_string(value);
}

// Big-endian sign-and-magnitude reading of 1, 2 or 4 bytes; none for other lengths.
std::optional<std::int64_t> PackedValue(const std::string& bytes) {
  // For example two bytes 1 and 2 read as 258, and four bytes 128, 0, 0, 5 read as -5 because the
  // top bit of the first byte gives the sign.
  switch (bytes.size()) {
    case 1: return Code(bytes, 0);
    case 2: return Code(bytes, 0) * 256 + Code(bytes, 1);
    case 4: {
      const std::int64_t magnitude =
          static_cast<std::int64_t>(Code(bytes, 0) % 128) * 16777216 + Code(bytes, 1) * 65536 + Code(bytes, 2) * 256 +
          Code(bytes, 3);
      return Code(bytes, 0) > 127 ? -magnitude : magnitude;
    }
    default: return std::nullopt;
  }
}

std::string Reversed(std::string s) { return std::string(s.rbegin(), s.rend()); }

// The lowest 32-bit value raises overflow, because its magnitude would need the sign bit that
// FourBytes sets for negatives.
std::int64_t Magnitude(std::int32_t value) {
  if (value == std::numeric_limits<std::int32_t>::min()) RaiseOverflow();
  return std::abs(static_cast<std::int64_t>(value));
}

// Four bytes, high first: sign and magnitude.
std::string FourBytes(std::int32_t value) {
  // For example -5 gives high 0 + 32768, so the bytes are 128, 0, 0, 5, which PackedValue reads
  // back as -5.
  const std::int64_t n = Magnitude(value);
  std::int64_t high = n / 65536;
  const std::int64_t low = n % 65536;
  if (value < 0) high += 32768;
  return Chr(high / 256) + Chr(high % 256) + Chr(low / 256) + Chr(low % 256);
}

// A set item: "^" doubled, LF written as "^\", then LF.
std::string SetItem(const std::string& b) {
  // The escapes keep each item on one line, so a set is a text of LF-ended lines.
  std::string e;
  for (const char c : b) {
    if (c == '^') e += "^^";
    else if (c == '\n') e += "^\\";
    else e += c;
  }
  return e + "\n";
}

bool SetContains(const std::string& set, const std::string& item) {
  // The leading LF anchors the match at an item's start, and the item's own LF anchors its end:
  // "\nab\n" does not contain "\nb\n".
  return ("\n" + set).find("\n" + item) != std::string::npos;
}

// The skip mode becomes the single character "1" when the test holds and "2" when it does not.
void SetSkip(bool holds) { State().queue.skipMode.assign(1, holds ? '1' : '2'); }

// Carries out the operator; returns whether a debug line is due.
bool Apply(char op, const Operands& o) {
  const std::int32_t A = o.A;
  const std::int32_t B = o.B;
  const auto write = [&](const std::string& value) { SetVariable(o.v, value); };
  switch (op) {
    case '=': write(o.b); return true;
    case '&': write(o.a + o.b); return true;
    case '@': write(o.b + o.a); return true;
    case ']': write(Reversed(o.b)); return true;
    case '#':
    case '[': {
      const auto value = PackedValue(op == '#' ? o.b : Reversed(o.b));
      if (value) write(std::to_string(*value));
      // Lengths other than 1, 2 or 4 leave the variable unchanged; only a one-byte operand asks
      // for a trace line.
      return o.b.size() == 1;
    }
    case '~': {
      const std::string e = SetItem(o.b);
      // "~" appends only an item the set does not hold yet, so repeated adds keep one copy.
      if (!SetContains(o.a, e)) write(o.a + e);
      return false;
    }
    case '{': SetSkip(SetContains(o.a, SetItem(o.b))); return false;
    case '}': SetSkip(SetContains(UpperCase(o.a), UpperCase(SetItem(o.b)))); return false;
    case '?': SetSkip(o.a == o.b); return false;
    case '1': write(Chr(B)); return true;
    case '2': {
      const std::int64_t n = Magnitude(B);
      // "2" writes the magnitude high byte first and "6" writes it low byte first; magnitudes
      // above 65535 make Chr raise.
      write(Chr(n / 256) + Chr(n % 256));
      return false;
    }
    case '6': {
      const std::int64_t n = Magnitude(B);
      write(Chr(n % 256) + Chr(n / 256));
      return false;
    }
    case '4': write(FourBytes(B)); return false;
    case '8': write(Reversed(FourBytes(B))); return false;
    case '+': write(IntegerText(static_cast<std::int64_t>(A) + B)); return true;
    case '-': write(IntegerText(static_cast<std::int64_t>(A) - B)); return true;
    case '*': write(IntegerText(static_cast<std::int64_t>(A) * B)); return true;
    case '/':
      // Tests the double divisor, so a divisor such as 0.0 read from text also raises.
      if (o.realB == 0) RaiseDivisionByZero();
      write(FormatDouble(o.realA / o.realB));
      return true;
    case '\\':
      if (B == 0) RaiseDivisionByZero();
      write(IntegerText(static_cast<std::int64_t>(A) / B));
      return true;
    case '%':
      if (B == 0) RaiseDivisionByZero();
      write(IntegerText(static_cast<std::int64_t>(A) % B));
      return true;
    case '^': write(std::to_string(A ^ B)); return true;
    case '|': write(std::to_string(A | B)); return true;
    case ':': write(std::to_string(A & B)); return true;
    // "!" writes the complement of operand 2 only, yet operand 1 must still read as a number
    // because "!" is in kNeedsNumericA.
    case '!': write(std::to_string(~B)); return true;
    case '>': SetSkip(A > B); return false;
    case '<': SetSkip(A < B); return false;
    default: return false;
  }
}

}  // namespace

// An empty name counts as an operation, matching PerformOperation, which accepts it and does
// nothing.
bool IsOperationName(const std::string& name) { return name.empty() || In(kOperators, name[0]); }

bool PerformOperation(const std::string& name, const std::string& operand2, const std::string& mode2) {
  if (name.empty()) return true;
  const char op = name[0];
  if (!In(kOperators, op)) return false;
  // Operand 1's variable is the rest of the name, so "+count" adds to count, while a lone "+"
  // works on "token".
  Operands o{name, operand2, mode2, {}, name.size() > 1 ? name.substr(1) : "token", {}, 0, 0, 0, 0};
  // An operand that is not a number fails with its own message, not wrapped.
  std::string notANumber;
  try {
    notANumber = PrepareOperands(o, op);
    // A trace line shows the variable's new value, only when Apply asks for one and program
    // debugging is on.
    if (notANumber.empty() && Apply(op, o) && State().flags.programDebug)
      IndentedTrace(o.v + "=" + GetVariable(o.v), true);
  } catch (...) {
    const EngineError error = CaughtError();
    SaveError(error.number(), error.description());
    RaiseError2048(error.ToString() + "\r\nIn Operation: \"" + name + "\"\r\nOperand 1 `" + o.v + "` Operand 2=`" +
                   operand2 + "`\r\nLocation in procedure: " + State().diag.statusLine.text() + "\r\n");
  }
  // Raised outside the try block, so the handler does not wrap this message.
  if (!notANumber.empty()) RaiseError2048(notANumber);
  return true;
}

}  // namespace tralvex
