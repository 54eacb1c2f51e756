/*
 * Text helpers over string_view: trimming spaces, 1-based character search, counted
 * non-overlapping replacement and common-prefix comparison. ReplaceAll hands off to
 * ReplaceCounting and drops the count, and FindNth positions follow the same 1-based convention as
 * AppendToList slots.
 */
#include "common/text_utils.h"

namespace tralvex {

namespace {

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::string ReplaceAll(std::string_view text, std::string_view find, std::string_view replacement) {
  // ReplaceCounting gives an empty result for an empty find, so the text is returned unchanged
  // here instead.
  if (find.empty()) return std::string(text);
  std::int64_t count = 0;
  return ReplaceCounting(text, find, replacement, count);
}

bool StartsWithDigit(std::string_view text) { return !text.empty() && text[0] >= '0' && text[0] <= '9'; }

std::string_view TrimSpaces(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  // Once first exists, find_last_not_of cannot fail; for "  ab " first is 2 and last 3, giving
  // length 2, "ab".
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

void AppendToList(std::vector<std::string>& list, const std::string& text) {
  if (list.empty()) list.emplace_back();  // slot 0 holds nothing
  list.push_back(text);
}

std::int64_t FindNth(char character, std::string_view text, std::int64_t start, bool backwards, int n) {
  const auto length = static_cast<std::int64_t>(text.size());
  if (length == 0 || n < 1) return 0;
  int seen = 0;
  if (backwards) {
    // An out-of-range start means the last character: searching "abca" backwards for 'a' from 0
    // starts at 4 and returns 4.
    if (start < 1 || start > length) start = length;
    for (std::int64_t p = start; p >= 1; --p) {
      if (text[p - 1] == character && ++seen == n) return p;
    }
  } else {
    if (start < 1) start = 1;
    for (std::int64_t p = start; p <= length; ++p) {
      if (text[p - 1] == character && ++seen == n) return p;
    }
  }
  return 0;
}

std::string ReplaceCounting(std::string_view text, std::string_view find, std::string_view replacement,
                            std::int64_t& count) {
  count = 0;
  if (text.empty() || find.empty()) return {};
  std::string out;
  out.reserve(text.size());
  std::size_t from = 0;
  // Searching resumes past each match, so matches never overlap: "aaa" with find "aa" replaces
  // once, count 1, and the final append copies the trailing "a".
  for (std::size_t at = text.find(find); at != std::string_view::npos; at = text.find(find, from)) {
    out.append(text.substr(from, at - from));
    out.append(replacement);
    from = at + find.size();
    ++count;
  }
  out.append(text.substr(from));
  return out;
}

std::string CommonPrefix(std::string_view a, std::string_view b, bool caseSensitive, std::int64_t& length) {
  std::size_t n = 0;
  const std::size_t limit = a.size() < b.size() ? a.size() : b.size();
  while (n < limit && (caseSensitive ? a[n] == b[n] : AsciiLower(a[n]) == AsciiLower(b[n]))) ++n;
  length = static_cast<std::int64_t>(n);
  return std::string(a.substr(0, n));
}

}  // namespace tralvex
