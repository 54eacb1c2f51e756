#pragma once

// Entering an engine store for one call of the public interface. The call
// then works on that store, whichever thread makes it: the store of the
// thread that created the engine. One thread at a time may be inside a
// store; the same thread may enter it again (a host's event handler calling
// the engine while a run waits at the step gate).

#include <memory>

#include "engine/base/engine_state.h"

namespace tralvex {

class StoreEntry {
 public:
  // Refused with kErrEngineBusy while another thread is inside the store.
  explicit StoreEntry(EngineState& store);
  // Waits until no other thread is inside the store (for a destructor, which
  // cannot refuse).
  static StoreEntry Waiting(EngineState& store);
  ~StoreEntry();
  StoreEntry(const StoreEntry&) = delete;
  StoreEntry& operator=(const StoreEntry&) = delete;

 private:
  struct Wait {};
  StoreEntry(EngineState& store, Wait);
  // True when the calling thread now holds the store.
  bool TryClaim();
  void MakeCurrent();

  EngineState& store_;
  EngineState* previous_ = nullptr;
};

}  // namespace tralvex
