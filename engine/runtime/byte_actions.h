#pragma once

// Byte actions read characters and byte-coded numbers straight from the
// current text; conversions reread the token text in another base.

#include <string>

#include "engine/base/engine_state.h"

namespace tralvex {

bool IsByteAction(const std::string& actionType);
// Failures come back as 2048 "Original exc. ..." (the text ends).
void RunByteAction(const ActionRecord& entry, const std::string& op1);
// "%xy": the token text read as x, written as y.
void RunConversion(const ActionRecord& entry);

}  // namespace tralvex
