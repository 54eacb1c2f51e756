// Every path helper on arbitrary texts, in both path styles. The input is
// split at its first NUL into two paths (root and path, base and target).
// Besides staying in bounds, two properties must hold: resolving ".." twice
// changes nothing the second time, and a path that InsideFolder accepts can
// be resolved.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/paths.h"
#include "common/text_utils.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

void Exercise(const std::string& a, const std::string& b, tralvex::PathStyle style) {
  using namespace tralvex;
  (void)NativeRelative(a, style);
  (void)IsAbsolutePath(a, style);
  (void)JoinPath(a, b, style);
  (void)ConcatPath(a, b, style);
  (void)FolderWithSlash(a, b, style);
  (void)JoinNameExt(a, b);
  (void)SplitPath(a, style);
  (void)SplitNameExt(a, style);
  (void)FolderOf(a, style);
  (void)RelativePath(a, b, style);
  const std::string once = CompressPath(b, style);
  Require(CompressPath(once, style) == once);
  if (InsideFolder(a, b, style).empty()) Require(!once.empty());
  std::int64_t common = 0;
  Require(CommonPrefix(a, b, false, common).size() == static_cast<std::size_t>(common));
  std::int64_t count = 0;
  (void)ReplaceCounting(a, b, "\\", count);
  for (const bool backwards : {false, true}) {
    const std::int64_t at = FindNth(b.empty() ? '\\' : b[0], a, static_cast<std::int64_t>(b.size()) - 2, backwards, 2);
    Require(at == 0 || (at >= 1 && at <= static_cast<std::int64_t>(a.size())));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::size_t cut = input.find('\0');
  const std::string a = input.substr(0, cut);
  const std::string b = cut == std::string::npos ? std::string() : input.substr(cut + 1);
  for (const auto style : {tralvex::PathStyle::Windows, tralvex::PathStyle::Posix}) {
    Exercise(a, b, style);
    Exercise(b, a, style);
  }
  return 0;
}
