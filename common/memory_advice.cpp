#include "common/memory_advice.h"

#include <sys/mman.h>

#include <cstdint>

namespace tralvex {

namespace {

constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
// Below this the faults saved do not pay for the advice.
constexpr std::size_t kSmallestAdvised = std::size_t{8} << 20;

}  // namespace

void AdviseHugePages(const void* data, std::size_t size) {
#ifdef MADV_HUGEPAGE
  if (data == nullptr || size < kSmallestAdvised) return;
  const auto start = reinterpret_cast<std::uintptr_t>(data);
  const std::uintptr_t first = (start + kHugePage - 1) & ~(kHugePage - 1);
  const std::uintptr_t end = (start + size) & ~(kHugePage - 1);
  if (end <= first) return;
  // Refused advice (an old kernel, huge pages switched off) leaves plain pages.
  (void)madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
#else
  (void)data;
  (void)size;
#endif
}

}  // namespace tralvex
