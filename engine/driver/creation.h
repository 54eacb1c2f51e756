#pragma once

#include <string>

namespace tralvex {

// Fills the engine store with its defaults, in the creation order, and
// compiles the built-in schema text.
void RunCreationSequence();
// The built-in schema text composed from the state registry and the alphabet.
std::string BuiltInSchemaText();

}  // namespace tralvex
