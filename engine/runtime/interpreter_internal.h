#pragma once

// Pieces of the action interpreter shared by its source files.

#include <string>
#include <string_view>

#include "engine/core/engine_state.h"

namespace tralvex {

// An entry's operands after expansion: "V" operands are expanded into the
// owned buffers and then count as "P"; the others are the entry's own texts.
struct Operands {
  const std::string* op1 = nullptr;
  const std::string* op2 = nullptr;
  std::string_view mode1;
  std::string_view mode2;
  std::string expanded1;
  std::string expanded2;
};

void PrepareOperands(const ActionRecord& entry, Operands& operands);

// Runs one entry of kind SALPH_Action.
void RunAction(const ActionRecord& entry, const Operands& operands);

// Output of "&" and "I": to the open streams, or to the result text.
void Output(const std::string& text);
void OpenStream(const std::string& target, bool clearVariable);
// An empty target closes every stream.
void CloseStream(const std::string& target);

bool IsByteAction(const std::string& actionType);
// Failures come back as 2048 "Original exc. ..." (the text ends).
void RunByteAction(const ActionRecord& entry, const std::string& op1);
// "%xy": the token text read as x, written as y.
void RunConversion(const ActionRecord& entry);

}  // namespace tralvex
