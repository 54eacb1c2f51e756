#include "engine/runtime/result_window.h"

#include <algorithm>

#include "engine/base/output.h"

namespace tralvex {

void ResultWindow::Close() {
  if (out_ == nullptr) return;
  const std::size_t written = static_cast<std::size_t>(out_ - result_.data());
  // What the window took is echoed as one piece: the same bytes as its
  // texts one by one.
  if (consoleEcho_) EchoResult(std::string_view(result_).substr(start_, written - start_));
  result_.resize(written);
  out_ = nullptr;
  end_ = nullptr;
  window_ = kFirstWindow;
}

// The window stays within the reserved room when that suffices, so the
// result grows where appending would have grown it.
void ResultWindow::Open(std::size_t size) {
  Close();
  const std::size_t used = result_.size();
  const std::size_t room = result_.capacity() - used;
  const std::size_t window = std::max(size, std::min(window_, room));
  if (window_ < kLastWindow) window_ *= 2;
  result_.resize(used + window);
  start_ = used;
  out_ = result_.data() + used;
  end_ = out_ + window;
}

void ResultWindow::EmitSlow(std::string_view text) {
  if (eachPiece_) {
    EchoResult(text);
    result_.append(text);
    return;
  }
  Open(text.size());
  CopyShort(out_, text.data(), text.size());
  out_ += text.size();
}

}  // namespace tralvex
