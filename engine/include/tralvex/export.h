#pragma once

// Symbols the shared library exports; everything else stays internal.
#if defined(TRALVEX_BUILDING)
#define TRALVEX_API __attribute__((visibility("default")))
#else
#define TRALVEX_API
#endif
