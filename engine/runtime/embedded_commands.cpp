#include "engine/runtime/embedded_commands.h"

namespace tralvex {

void RunEmbeddedCommand(const std::string&, const std::string&) {}
void HelloCommand(const std::string&) {}

}  // namespace tralvex
