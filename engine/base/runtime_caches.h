#pragma once

// The store's slot for the per-schema tables of the per-token path (the
// candidate lists and dispatch tables, the keyword set, the separator lists
// and the decoded rows). The runtime defines the record and makes it on first
// use (engine/runtime/runtime_caches.h); every table in it checks the schema
// generation and the settings it was built for, so a new engine, a new
// schema or a changed setting is never answered from an old table.

#include <memory>

namespace tralvex {

struct RuntimeCaches;

struct RuntimeCachesSlot {
  using Deleter = void (*)(RuntimeCaches*);
  std::unique_ptr<RuntimeCaches, Deleter> caches{nullptr, nullptr};
};

}  // namespace tralvex
