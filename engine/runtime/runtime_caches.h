#pragma once

// The per-schema tables of the per-token path, kept in the engine store
// (engine/base/runtime_caches.h holds the slot). Each table checks the schema
// generation and the settings it was built for whenever it is asked.

#include "engine/base/engine_state.h"
#include "engine/runtime/decoded_rows.h"
#include "engine/runtime/keyword_index.h"
#include "engine/runtime/separator_index.h"
#include "engine/runtime/statement_index.h"
#include "engine/runtime/token_dispatch.h"

namespace tralvex {

struct RuntimeCaches {
  StatementIndex statements;
  KeywordIndex keywords;
  SeparatorCache separators;
  DecodedRows rows;
  TokenDispatch dispatch;
};

// The store's tables, made on first use.
RuntimeCaches& CachesOf(const EngineState& s);

}  // namespace tralvex
