#pragma once

#include <string>

namespace tralvex {

// "hello", or error 2064 for any other name.
void RunEmbeddedCommand(const std::string& name, const std::string& parameter);
bool IsEmbeddedCommand(const std::string& name);
void HelloCommand(const std::string& parameter);

}  // namespace tralvex
