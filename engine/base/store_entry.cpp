/*
 * Claims an engine store for the calling thread and makes it current for one StoreEntry's
 * lifetime. The holder thread id and a depth count form the claim, so the same thread can nest
 * entries.
 */
#include "engine/base/store_entry.h"

#include <chrono>
#include <thread>

#include "tralvex/engine_error.h"

namespace tralvex {

namespace {

constexpr auto kBusyPause = std::chrono::milliseconds(1);

}  // namespace

StoreEntry::StoreEntry(EngineState& store) : store_(store) {
  // Throws before MakeCurrent, so a refused entry leaves the current store and the claim
  // untouched.
  if (!TryClaim()) throw EngineError(kErrEngineBusy);
  MakeCurrent();
}

StoreEntry::StoreEntry(EngineState& store, Wait) : store_(store) {
  while (!TryClaim()) std::this_thread::sleep_for(kBusyPause);
  MakeCurrent();
}

StoreEntry StoreEntry::Waiting(EngineState& store) { return StoreEntry(store, Wait{}); }

bool StoreEntry::TryClaim() {
  StoreClaim& claim = store_.claim;
  const std::thread::id self = std::this_thread::get_id();
  // A thread that already holds the store skips the exchange and only deepens the claim.
  if (claim.holder.load(std::memory_order_acquire) != self) {
    std::thread::id nobody;
    if (!claim.holder.compare_exchange_strong(nobody, self, std::memory_order_acquire)) return false;
  }
  ++claim.depth;
  return true;
}

void StoreEntry::MakeCurrent() {
  previous_ = state_detail::current;
  state_detail::current = &store_;
}

StoreEntry::~StoreEntry() {
  // Nested entries must end in reverse order of creation, because each one restores the store that
  // was current when it began.
  state_detail::current = previous_;
  StoreClaim& claim = store_.claim;
  if (--claim.depth == 0) claim.holder.store(std::thread::id{}, std::memory_order_release);
}

}  // namespace tralvex
