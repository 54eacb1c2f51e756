/*
 * Supplies the built-in schema text as a fixed literal, and the creation sequence.
 */
#include "engine/core/creation.h"

#include "engine/core/engine_state.h"

namespace tralvex {

std::string BuiltInSchemaText() { return "-schema \\\\.s.l .compile_schema\r\n ."; }
void RunCreationSequence() {}

}  // namespace tralvex
