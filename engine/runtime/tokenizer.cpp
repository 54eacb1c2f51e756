#include "engine/runtime/tokenizer.h"

namespace tralvex {

void FindToken(const std::string&) {}

}  // namespace tralvex
