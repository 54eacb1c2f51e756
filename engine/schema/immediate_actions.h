#pragma once

namespace tralvex {

inline constexpr int kImmediateDone = 0;
inline constexpr int kImmediateEndMarker = 1;
inline constexpr int kImmediateStop = 2;

// Runs the immediate action at the current position (on the mark).
int RunImmediateAction();

}  // namespace tralvex
