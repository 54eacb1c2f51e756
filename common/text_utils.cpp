#include "common/text_utils.h"

namespace tralvex {

std::string ReplaceAll(std::string_view text, std::string_view find, std::string_view replacement) {
  if (find.empty()) return std::string(text);
  std::string out;
  out.reserve(text.size());
  std::size_t from = 0;
  for (std::size_t at = text.find(find); at != std::string_view::npos; at = text.find(find, from)) {
    out.append(text.substr(from, at - from));
    out.append(replacement);
    from = at + find.size();
  }
  out.append(text.substr(from));
  return out;
}

bool StartsWithDigit(std::string_view text) { return !text.empty() && text[0] >= '0' && text[0] <= '9'; }
void AppendToList(std::vector<std::string>& list, const std::string& text) { list.push_back(text); }
std::int64_t FindNth(char, std::string_view, std::int64_t, bool, int) { return 0; }
std::string ReplaceCounting(std::string_view text, std::string_view, std::string_view, std::int64_t& count) {
  count = 0;
  return std::string(text);
}
std::string CommonPrefix(std::string_view, std::string_view, bool, std::int64_t& length) {
  length = 0;
  return {};
}

}  // namespace tralvex
