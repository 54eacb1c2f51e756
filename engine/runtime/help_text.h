#pragma once

// The run-time help: every command with the current value of its setting.

namespace tralvex {

void PrintRunTimeHelp();

}  // namespace tralvex
