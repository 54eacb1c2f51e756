#pragma once

// The run-time stage of quoted texts: the escape operators expanded.

#include <string>

namespace tralvex {

std::string ExpandEscapes(const std::string& text);

}  // namespace tralvex
