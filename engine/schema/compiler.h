#pragma once

// The schema compiler: statements, clusters, event patterns, actions and
// nest changes, appended to the compiled schema.

#include <optional>
#include <string>

namespace tralvex {

// Compiles the current text from the current position.
void CompileSchema();

// The character a numeric type stands for: nullopt when the text is no
// number; an empty text for whole numbers outside 0..255 but within 16 bits;
// numbers beyond 16 bits fail (2064).
std::optional<std::string> CharacterFromCode(const std::string& typeText);

}  // namespace tralvex
