/*
 * Refresh rebinds the rows, dispatch tables and case rules, and marks every cached top-state span
 * stale.
 */
#include "engine/runtime/fast_dispatch.h"

#include "engine/runtime/runtime_caches.h"

namespace tralvex {

void FastDispatch::Refresh(DecodedRows& rows) {
  rows_ = &rows;
  dispatch_ = &CachesOf(s_).dispatch;
  cases_ = KindCasesOf(s_.settings);
  dispatch_->Hold(s_, *rows_, cases_);
  for (CandidateSpan& span : atTop_) span.known = false;
}

}  // namespace tralvex
