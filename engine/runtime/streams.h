#pragma once

// Output of "&" and "I" and the streams that catch it.

#include <string>

namespace tralvex {

// Output of "&" and "I": to the open streams, or to the result text.
void Output(const std::string& text);
void OpenStream(const std::string& target, bool clearVariable);
// An empty target closes every stream.
void CloseStream(const std::string& target);

}  // namespace tralvex
