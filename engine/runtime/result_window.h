#pragma once

// The result text written by the per-token loop through an open window: the
// result is lengthened past what was written and Emit copies into the window
// without a call; Close cuts it back (and echoes what the window took as one
// piece) before anything else reads the result.

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace tralvex {

class ResultWindow {
 public:
  explicit ResultWindow(std::string& result) : result_(result) {}

  // `consoleEcho`: what is written is also echoed to a bound console;
  // `eachPiece`: each text on its own (web mode encodes each piece), so that
  // no window ever opens.
  void SetEcho(bool consoleEcho, bool eachPiece) {
    consoleEcho_ = consoleEcho;
    eachPiece_ = eachPiece;
  }

  // "&" straight into the result. Inlined: as a call, saving and restoring
  // registers cost more than the copy.
  [[gnu::always_inline]] void Emit(std::string_view text) {
    const std::size_t n = text.size();
    if (static_cast<std::size_t>(end_ - out_) < n) return EmitSlow(text);
    CopyShort(out_, text.data(), n);
    out_ += n;
  }

  // The result as long as what was written.
  void Close();

 private:
  // The result's window starts small, since the loop may leave it again
  // soon, and doubles up to a size that stays in the cache.
  static constexpr std::size_t kFirstWindow = 1024;
  static constexpr std::size_t kLastWindow = 65536;

  [[gnu::noinline]] void EmitSlow(std::string_view text);
  // Opens a window of at least `size` bytes.
  void Open(std::size_t size);

  // Most tokens are a few bytes: two overlapping fixed-size copies need no call.
  static void CopyShort(char* to, const char* from, std::size_t n) {
    if (n >= 8) {
      if (n > 16) {
        std::memcpy(to, from, n);
      } else {
        std::memcpy(to, from, 8);
        std::memcpy(to + n - 8, from + n - 8, 8);
      }
    } else if (n >= 4) {
      std::memcpy(to, from, 4);
      std::memcpy(to + n - 4, from + n - 4, 4);
    } else if (n > 0) {
      to[0] = from[0];
      to[n / 2] = from[n / 2];
      to[n - 1] = from[n - 1];
    }
  }

  std::string& result_;
  char* out_ = nullptr;  // null: no window open
  char* end_ = nullptr;
  std::size_t start_ = 0;  // where the open window starts in the result
  std::size_t window_ = kFirstWindow;
  bool consoleEcho_ = false;
  bool eachPiece_ = false;
};

}  // namespace tralvex
