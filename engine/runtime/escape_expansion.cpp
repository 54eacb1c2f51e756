// ExpandEscapes: the run-time stage of quoted texts.
//
// Operators that work on "the rest of the text" are not expanded by
// recursion: the scan goes on into the rest, and each such operator is kept
// as a pending step (with the text produced before it) that is applied to the
// expanded rest when the scan ends. So a chain of N operators over a text of
// length L costs O(N·L) and needs no stack depth. Only operator parameters
// (which run to a comma) recurse, and that depth is bounded.

#include "engine/runtime/escape_expansion.h"

#include <cstdint>
#include <string_view>
#include <vector>

#include "common/letter_case.h"
#include "common/numeric_text.h"
#include "common/text_utils.h"
#include "engine/base/engine_state.h"
#include "engine/base/errors.h"
#include "engine/base/checked_numbers.h"
#include "engine/runtime/escapes.h"
#include "engine/runtime/variables.h"

namespace tralvex {
namespace {

constexpr int kMaxParameterNesting = 400;
// What one expansion may produce: a fixed allowance plus a multiple of what
// it reads (its text and the values it substitutes). Without it a chain of
// growing operators ("\D" doubles every backslash) or fills nested in
// parameters grow exponentially from a few characters of schema or text.
constexpr std::int64_t kBaseAllowance = std::int64_t{64} << 20;
constexpr std::int64_t kGrowthPerCharacterRead = 8;

class Budget {
 public:
  explicit Budget(std::size_t textLength) { Read(textLength); }
  void Read(std::size_t length) { left_ += kGrowthPerCharacterRead * static_cast<std::int64_t>(length); }
  // count pieces of `length` characters each.
  void Produce(std::int64_t count, std::size_t length) {
    if (count <= 0 || length == 0) return;
    if (count > left_ / static_cast<std::int64_t>(length)) throw EngineError(kErrOutOfMemory);
    left_ -= count * static_cast<std::int64_t>(length);
  }

 private:
  std::int64_t left_ = kBaseAllowance;
};
constexpr std::string_view kRestOperators = "SLUHhDZdxXfFgGwW";

// An operator waiting for the expansion of the rest of the text.
struct Pending {
  char op = 0;
  std::string prefix;  // what the scan produced before the operator
  std::string arg1;    // search text, look-up key
  std::string arg2;    // replacement, separator
  std::int64_t count = 0;
  std::int64_t length = -1;  // "M" without a length: to the end
};

std::string HtmlForm(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    if (c == '&') out += "&amp;";
    else if (c == '>') out += "&gt;";
    else if (c == '<') out += "&lt;";
    else if (c == '"') out += "&#34;";
    else out += c;
  }
  return out;
}

// Backslash, NUL and line breaks shown as backslash escapes; DecodeDisplayEscapes undoes it.
std::string DisplayForm(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\\') out += "\\\\";
    else if (c == '\0') out += "\\z";
    else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') out += "\\l", ++i;
    else if (c == '\r') out += "\\r";
    else if (c == '\n') out += "\\n";
    else out += c;
  }
  return out;
}

std::string Trimmed(std::string_view text, bool leading, bool trailing, bool lineBreaksToo) {
  const std::string_view blanks = lineBreaksToo ? std::string_view(" \t\r\n") : std::string_view(" \t");
  const std::size_t first = leading ? text.find_first_not_of(blanks) : 0;
  if (first == std::string_view::npos) return {};
  const std::size_t last = trailing ? text.find_last_not_of(blanks) : text.size() - 1;
  if (last == std::string_view::npos || last < first) return {};
  return std::string(text.substr(first, last - first + 1));
}

std::string Reversed(std::string_view s) { return std::string(s.rbegin(), s.rend()); }

std::int64_t NonNegative(const std::string& text) {
  const std::int32_t n = ToWholeNumber(text);
  if (n < 0) RaiseInvalidCall();
  return n;
}

std::string Apply(const Pending& p, std::string rest) {
  switch (p.op) {
    case 'S': return std::to_string(rest.size());
    case 'L': return LowerCase(rest);
    case 'U': return UpperCase(rest);
    case 'H': return Reversed(rest);
    case 'h': return HtmlForm(rest);
    case 'D': return DisplayForm(rest);
    case 'Z': return ReplaceAll(rest, std::string_view("\0", 1), "\\z");
    case 'd': return DecodeDisplayEscapes(rest, '\\');
    case 'x': return HexEncode(rest);
    case 'X': return HexDecode(rest);
    case 'f': return Trimmed(rest, true, false, false);
    case 'F': return Trimmed(rest, true, false, true);
    case 'g': return Trimmed(rest, false, true, false);
    case 'G': return Trimmed(rest, false, true, true);
    case 'w': return Trimmed(rest, true, true, false);
    case 'W': return Trimmed(rest, true, true, true);
    case 'R': return ReplaceAll(rest, p.arg1, p.arg2);
    case 'B': return rest.substr(0, static_cast<std::size_t>(p.count));
    case 'E': {
      const auto n = static_cast<std::size_t>(p.count);
      return n >= rest.size() ? rest : rest.substr(rest.size() - n);
    }
    case 'M': {
      const auto from = static_cast<std::size_t>(p.count - 1);
      if (from >= rest.size()) return {};
      return rest.substr(from, p.length < 0 ? std::string::npos : static_cast<std::size_t>(p.length));
    }
    case 'V': return LookupKeyValue(rest, p.arg1, p.arg2, true);
    case 'P': {
      const std::size_t at = rest.find(p.arg1);
      return std::to_string(at == std::string::npos ? 0 : at + 1);
    }
    case 'I': {
      const std::size_t at = rest.rfind(p.arg1);
      return std::to_string(at == std::string::npos ? 0 : at + 1);
    }
    default: return rest;
  }
}

// At least the length of what Apply makes of rest, known before it is made.
std::size_t ProductBound(const Pending& p, const std::string& rest) {
  switch (p.op) {
    case 'S':
    case 'P':
    case 'I': return 20;
    case 'h': return 5 * rest.size();
    case 'D':
    case 'Z':
    case 'x': return 2 * rest.size();
    case 'R': {
      std::size_t found = 0;
      for (std::size_t at = rest.find(p.arg1); at != std::string::npos; at = rest.find(p.arg1, at + p.arg1.size()))
        ++found;
      return rest.size() - found * p.arg1.size() + found * p.arg2.size();
    }
    default: return rest.size();
  }
}

std::size_t FindComma(std::string_view text, std::size_t from) {
  return from > text.size() ? std::string_view::npos : text.find(',', from);
}

std::string_view Between(std::string_view text, std::size_t from, std::size_t to) {
  if (from > text.size()) return {};
  return text.substr(from, to == std::string_view::npos ? std::string_view::npos : to - from);
}

void SetSubstringStatus(std::string_view parameters) {
  State().diag.statusLine = "parsing substrings parameters: " + std::string(parameters);
}

// One scan of one text; operator parameters get a scan of their own.
class Scan {
 public:
  Scan(std::string_view text, int depth, char esc, int var, Budget& budget)
      : text_(text), depth_(depth), esc_(esc), var_(var), budget_(budget) {
    if (depth > kMaxParameterNesting)
      RaiseError2048("Escape operators are nested deeper than " + std::to_string(kMaxParameterNesting) +
                     " levels.");
  }

  std::string Run();

 private:
  std::string Sub(std::string_view part) const { return Scan(part, depth_ + 1, esc_, var_, budget_).Run(); }
  std::string SubIfEscaped(std::string_view part) const {
    return part.find(esc_) == std::string_view::npos ? std::string(part) : Sub(part);
  }
  // Starts a pending operator: what was produced so far becomes its prefix.
  Pending Begin(char op) {
    Pending p;
    p.op = op;
    p.prefix = std::move(out_);
    out_.clear();
    return p;
  }
  // Every copy into the product counts against the budget, so that
  // re-expanding a text many levels deep is bounded too.
  void Append(std::string_view piece) {
    budget_.Produce(1, piece.size());
    out_.append(piece);
  }
  // Continues after a comma, or ends the scan when there is none.
  void ResumeAfter(std::size_t comma) { i_ = comma == std::string_view::npos ? text_.size() : comma + 1; }

  void Variable(std::size_t pos);
  void DiskVariable(std::size_t pos);
  void Replace(std::size_t pos);
  void Choose(std::size_t pos);
  void DoubleExpansion(std::size_t pos);
  void LeadingFill(std::size_t pos);
  void Substring(std::size_t pos, char op);
  void Search(std::size_t pos, char op);

  std::string_view text_;
  int depth_;
  char esc_;
  int var_;
  Budget& budget_;
  std::size_t i_ = 0;
  std::string out_;
  std::vector<Pending> pending_;
};

std::string Scan::Run() {
  while (i_ < text_.size()) {
    const std::size_t pos = text_.find(esc_, i_);
    if (pos == std::string_view::npos) {
      Append(text_.substr(i_));
      break;
    }
    Append(text_.substr(i_, pos - i_));
    if (pos + 1 >= text_.size()) break;  // an escape at the very end is dropped
    const char c = text_[pos + 1];
    i_ = pos + 2;
    if (var_ >= 0 && static_cast<unsigned char>(c) == var_) {
      Variable(pos);
    } else if (c == esc_) {
      out_ += esc_;
    } else if (kRestOperators.find(c) != std::string_view::npos) {
      pending_.push_back(Begin(c));
    } else {
      switch (c) {
        case 'c': out_ += ','; break;
        case 's': out_ += ' '; break;
        case 'p': out_ += '.'; break;
        case 'T': DiskVariable(pos); break;
        case 'R': Replace(pos); break;
        case '?': Choose(pos); break;
        case '#': DoubleExpansion(pos); break;
        case 'e': LeadingFill(pos); break;
        case 'B':
        case 'E':
        case 'M':
        case 'V': Substring(pos, c); break;
        case 'P':
        case 'I': Search(pos, c); break;
        default:
          RaiseError2048("Unexpected character '" + std::string(1, c) + "' after escape character " +
                         std::string(1, esc_));
      }
    }
  }
  std::string result = std::move(out_);
  for (auto it = pending_.rbegin(); it != pending_.rend(); ++it) {
    budget_.Produce(1, ProductBound(*it, result));
    result = std::move(it->prefix) + Apply(*it, std::move(result));
  }
  return result;
}

// The name runs to the next blank, which the reference consumes.
void Scan::Variable(std::size_t pos) {
  const std::size_t blank = text_.find(' ', pos + 1);
  const std::size_t end = blank == std::string_view::npos ? text_.size() : blank;
  const std::string value = GetVariable(Trimmed(Between(text_, pos + 2, end), true, true, false));
  budget_.Read(value.size());
  Append(value);
  i_ = end + 1;
}

// Two characters (the escape and variable mark put there when the string
// was read) stand between the operator and the disk-variable name.
void Scan::DiskVariable(std::size_t pos) {
  const std::size_t blank = pos + 4 > text_.size() ? std::string_view::npos : text_.find(' ', pos + 4);
  const std::size_t end = blank == std::string_view::npos ? text_.size() : blank;
  const std::string name = Trimmed(Between(text_, pos + 4, end), true, true, false);
  if (Disk_variables* disk = State().diskVariables.get()) {
    const std::string value = disk->GetVar(name);
    budget_.Read(value.size());
    Append(value);
  }
  i_ = end + 1;
}

// Syntax faults are written into the result, with the unprocessed text.
void Scan::Replace(std::size_t pos) {
  const std::string syntax = "Incorrect operator \\R syntax: \r\n";
  const std::size_t comma = FindComma(text_, pos + 2);
  const std::string_view parameters = Between(text_, pos + 2, comma);
  const std::size_t dot = parameters.find('.');
  if (comma == std::string_view::npos || dot == std::string_view::npos) {
    out_ += syntax + std::string(text_.substr(pos));
    i_ = text_.size();
    return;
  }
  Pending p = Begin('R');
  p.arg1 = SubIfEscaped(parameters.substr(0, dot));
  p.arg2 = SubIfEscaped(parameters.substr(dot + 1));
  if (p.arg1.empty()) {
    out_ = std::move(p.prefix) + syntax + "Empty searchee:\r\n" + std::string(text_.substr(pos));
    i_ = text_.size();
    return;
  }
  pending_.push_back(std::move(p));
  i_ = comma + 1;
}

void Scan::Choose(std::size_t pos) {
  const std::string missed = "Incorrect operators \\? \\! syntax: missed ";
  const std::size_t c1 = FindComma(text_, pos + 2);
  if (c1 == std::string_view::npos) RaiseError2048(missed + "first comma \r\n" + std::string(text_.substr(pos, 200)));
  const std::size_t c2 = FindComma(text_, c1 + 1);
  if (c2 == std::string_view::npos) RaiseError2048(missed + "second comma \r\n" + std::string(text_.substr(c1, 200)));
  const std::size_t c3 = FindComma(text_, c2 + 1);
  if (c3 == std::string_view::npos) RaiseError2048(missed + "third comma \r\n" + std::string(text_.substr(c2, 200)));
  const std::size_t c4 = FindComma(text_, c3 + 1);
  const bool same = Sub(Between(text_, pos + 2, c1)) == Sub(Between(text_, c1 + 1, c2));
  Append(same ? Sub(Between(text_, c2 + 1, c3)) : Sub(Between(text_, c3 + 1, c4)));
  ResumeAfter(c4);
}

void Scan::DoubleExpansion(std::size_t pos) {
  const std::size_t comma = FindComma(text_, pos + 2);
  Append(Scan(Sub(Between(text_, pos + 2, comma)), depth_ + 1, esc_, var_, budget_).Run());
  ResumeAfter(comma);
}

void Scan::LeadingFill(std::size_t pos) {
  const std::size_t comma = FindComma(text_, pos + 2);
  const std::string_view parameters = Between(text_, pos + 2, comma);
  const std::size_t dot = parameters.find('.');
  const std::string count = Sub(parameters.substr(0, dot));
  std::string fill = dot == std::string_view::npos ? std::string() : Sub(parameters.substr(dot + 1));
  if (fill.empty()) fill = " ";
  SetSubstringStatus(parameters);
  const std::int64_t n = NonNegative(count);
  budget_.Produce(n, fill.size());
  for (std::int64_t k = 0; k < n; ++k) out_ += fill;
  ResumeAfter(comma);
}

void Scan::Substring(std::size_t pos, char op) {
  const std::size_t comma = FindComma(text_, pos + 2);
  if (comma == std::string_view::npos) {  // no subject: nothing more
    i_ = text_.size();
    return;
  }
  const std::string_view parameters = Between(text_, pos + 2, comma);
  const std::size_t dot = parameters.find('.');
  Pending p = Begin(op);
  const std::string p1 = Sub(parameters.substr(0, dot));
  const bool hasP2 = dot != std::string_view::npos;
  const std::string p2 = hasP2 ? Sub(parameters.substr(dot + 1)) : std::string();
  SetSubstringStatus(parameters);
  if (op == 'V') {
    p.arg1 = p1;
    p.arg2 = p2.empty() ? " " : p2;
  } else if (op == 'M') {
    p.count = ToWholeNumber(p1);
    if (p.count < 1) RaiseInvalidCall();
    if (hasP2) p.length = NonNegative(p2);
  } else {
    p.count = NonNegative(p1);
  }
  pending_.push_back(std::move(p));
  i_ = comma + 1;
}

void Scan::Search(std::size_t pos, char op) {
  const std::size_t comma = FindComma(text_, pos + 2);
  if (comma == std::string_view::npos || comma == pos + 2)
    RaiseError2048("No comma after \\P shortcut or parameter to search is empty: \r\n" +
                   std::string(text_.substr(pos + 2, 100)));
  Pending p = Begin(op);
  p.arg1 = Sub(Between(text_, pos + 2, comma));
  pending_.push_back(std::move(p));
  i_ = comma + 1;
}

}  // namespace

std::string ExpandEscapes(const std::string& text) {
  const Alphabet& alphabet = State().alphabet;
  if (text.empty() || alphabet.EscInText.empty()) return text;
  const int var = alphabet.Variable.empty() ? -1 : static_cast<unsigned char>(alphabet.Variable[0]);
  Budget budget(text.size());
  return Scan(text, 0, alphabet.EscInText[0], var, budget).Run();
}

}  // namespace tralvex
