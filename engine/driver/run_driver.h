#pragma once

#include <cstdint>
#include <string>

namespace tralvex {

// One project unit: a screen text, a file or a folder tree.
void Go(const std::string& entry, std::string text, const std::string& takeSourceFromDisk,
        const std::string& saveResultsToDisk);
// Digits grouped by threes with ","; 0 gives an empty text.
std::string GroupThousands(std::int64_t value);

}  // namespace tralvex
