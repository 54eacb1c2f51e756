/*
 * Creates the store's runtime tables on the first request and returns that same object afterwards;
 * the slot frees it through delete.
 */
#include "engine/runtime/runtime_caches.h"

#include <memory>

namespace tralvex {
namespace {

void DeleteCaches(RuntimeCaches* caches) { delete caches; }

}  // namespace

RuntimeCaches& CachesOf(const EngineState& s) {
  auto& slot = s.runtimeCaches.caches;
  if (slot == nullptr) [[unlikely]]
    slot = std::unique_ptr<RuntimeCaches, RuntimeCachesSlot::Deleter>(new RuntimeCaches, &DeleteCaches);
  return *slot;
}

}  // namespace tralvex
