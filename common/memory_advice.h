#pragma once

// Advice to the kernel about large buffers. Touching tens of megabytes of
// fresh memory in 4 KB pages costs a page fault per page and a TLB miss per
// page on every later pass; 2 MB pages cut both by a factor of 512.

#include <cstddef>

namespace tralvex {

// Asks for huge pages over the whole 2 MB pages inside [data, data + size)
// when the buffer is large enough to gain from them. Call it before the
// buffer is written. Only advice: nothing changes when the kernel declines.
void AdviseHugePages(const void* data, std::size_t size);

}  // namespace tralvex
