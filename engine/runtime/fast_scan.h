#pragma once

// The scan of the per-token fast loop: reads the next token as FindToken("")
// does, keeping it as a piece of the current text. Runs per character: the
// scan and the word rules are inlined into the loop.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/engine_state.h"
#include "engine/runtime/keyword_index.h"
#include "engine/runtime/result_window.h"
#include "engine/runtime/separator_index.h"
#include "engine/runtime/stop_byte_search.h"
#include "engine/runtime/token_case.h"
#include "engine/runtime/token_kind.h"

namespace tralvex {

// The current token of the fast loop: a piece of the current text while
// `stored` is off, else the cursor's token text and type, which hold it as
// texts.
class FastToken {
 public:
  explicit FastToken(TextCursor& c) : c_(c) {}

  std::string_view Text() const { return stored_ ? std::string_view(c_.tokenText) : view_; }
  TokenKind kind() const { return kind_; }
  // The token as a piece of the text, as Read leaves it.
  std::string_view Piece() const { return view_; }

  void Set(std::string_view text, TokenKind kind) {
    view_ = text;
    kind_ = kind;
    stored_ = false;
  }
  // The cursor's token text and type hold the token now.
  void HeldByCursor() {
    stored_ = true;
    kind_ = TokenKindOf(c_.tokenType);
  }
  // The token reads empty, as the tokenizer's does while the host runs.
  void Clear() {
    c_.tokenText.clear();
    c_.tokenType.clear();
    stored_ = true;
  }
  // Makes the cursor hold the token as texts: before anything else reads it.
  void Store() {
    if (stored_) return;
    c_.tokenText.assign(view_);
    c_.tokenType = TokenKindText(kind_);
    stored_ = true;
  }
  // Changes the case of a token that is still a piece of the text: the
  // token becomes the changed copy in a buffer of the loop's own. False when
  // the token is held as texts already.
  bool ChangeCaseOfPiece(bool upper) {
    if (stored_) return false;
    if (view_.data() != caseBuffer_.data()) caseBuffer_.assign(view_);
    ChangeCaseInPlace(caseBuffer_, upper);
    view_ = caseBuffer_;
    return true;
  }

 private:
  TextCursor& c_;
  std::string_view view_;
  TokenKind kind_ = TokenKind::Other;
  bool stored_ = true;
  std::string caseBuffer_;  // a token whose case the loop changed
};

class FastScan {
 public:
  FastScan(EngineState& s, ResultWindow& result) : s_(s), c_(s.cursor), result_(result) {}

  // After the general routines or the host ran, which may have changed
  // anything: the separator list is looked up again, and the lists kept per
  // top state are dropped unless they still hold.
  void CheckLists();
  // The tokenizer settings the scan follows.
  void ReadSettings(const Settings& settings);

  // Reads the next token into `token` as FindToken("") does; false when FindToken must
  // read it (the end of the text, a string literal, a position it rejects,
  // or a scan after which the fast path no longer applies). `inLane`: the
  // nest is the one of the last Read, the status position is left to the
  // caller, and the scan returns false too where it would let the host run,
  // before anything is changed that a second Read would not change alike.
  bool Read(FastToken& token, bool inLane = false);

  // The host ran during the scan of this token (ask again after Refresh).
  bool yielded() const { return yielded_; }
  void ClearYield() { yielded_ = false; }

 private:
  // What a character may start, as the scan asks it: a string literal, a
  // separator, a native separator; zero for a character that continues a word.
  enum StopBits : std::uint8_t { kQuote = 1, kSeparatorStart = 2, kNative = 4 };
  // A scan over a long run of plain characters yields at least this often.
  static constexpr std::size_t kCharactersPerYield = 1024;

  // Stop tables of the separator lists met lately, by the list's stamp.
  struct StopTable {
    std::uint64_t stamp = 0;
    bool native = false;
    bool strings = false;
    std::array<std::uint8_t, 256> bits{};
    StopByteSearch search;  // over bits
  };
  static constexpr std::size_t kStopTables = 8;
  // The separator list and stop table of a top state met.
  struct TopSeparators {
    const SeparatorList* list = nullptr;
    std::unique_ptr<StopTable> table;
  };

  void FetchSeparators();
  void LookUpSeparators(std::int32_t top);
  void ForgetTopSeparators(std::uint64_t epoch);
  void FillStopTable(StopTable& table);
  bool ScanYield(FastToken& token);
  void SeparatorToken(FastToken& token, const char* data, std::size_t at, std::size_t size);
  void Word(FastToken& token, const char* data, std::size_t start, std::size_t end);
  void ApplyCase(FastToken& token, TokenKind kind);
  void ChangeCase(FastToken& token, const std::string& code);
  static bool IsTypeCharacter(char c) { return std::string_view("$@%&!#").find(c) != std::string_view::npos; }

  EngineState& s_;
  TextCursor& c_;
  ResultWindow& result_;
  bool yielded_ = false;

  const SeparatorList* separators_ = nullptr;  // null: look it up again
  std::uint64_t separatorsNest_ = 0;           // the nest generation it was looked up for
  std::array<StopTable, kStopTables> stopTables_;
  // The separator list and stop table of each top state met, while the lists
  // follow the top state alone (epoch not 0): a state shift swaps them in
  // without a look-up. Each top state has a stop table of its own.
  std::vector<TopSeparators> separatorsByTop_;
  std::uint64_t separatorsEpoch_ = 0;
  bool separatorsNative_ = false;  // the settings the stop tables were made for
  bool separatorsStrings_ = false;
  const std::uint8_t* stop_ = nullptr;
  const StopByteSearch* search_ = nullptr;  // over stop_

  // Settings the scan reads; they change only through the general routines
  // or the host, after which ReadSettings reads them again.
  const KeywordSet* keywords_ = nullptr;
  bool keywordsOn_ = false;
  bool keywordExact_ = true;
  bool typeCharacters_ = false;
  bool numbers_ = false;
  bool plainWords_ = false;  // none of the four settings above changes a word
  // The tokenizer's case code of each kind when it changes the token, else null.
  std::array<const std::string*, kBuiltInTokenKinds + 1> caseCode_{};
  std::string lowered_;
};

[[gnu::always_inline]] inline bool FastScan::Read(FastToken& token, bool inLane) {
  const std::string& text = c_.text;
  const std::size_t length = text.size();
  const Pos position = c_.position;
  if (!inLane) s_.diag.statusLine.SetPosition(position);
  if (position < 1 || position > static_cast<Pos>(length)) return false;
  c_.tokenStartPosition = position;
  if (!inLane && (separators_ == nullptr || separatorsNest_ != s_.nest.generation)) FetchSeparators();
  const char* data = text.data();
  std::size_t start = static_cast<std::size_t>(position - 1);
  std::size_t i = start;
  for (;;) {
    const std::size_t quick = std::min(length, i + 8);
    while (i < quick && stop_[static_cast<unsigned char>(data[i])] == 0) ++i;
    if (i == quick && i < length) {
      // A long run: searched for its stop, with a yield after every
      // kCharactersPerYield.
      const std::size_t limit = std::min(length, i + kCharactersPerYield);
      i = search_->Find(data, i, limit);
      if (i == limit && i < length) {
        if (inLane || !ScanYield(token)) return false;
        continue;
      }
    }
    if (i == length) {
      if (i == start) return false;
      Word(token, data, start, i);
      return true;
    }
    const auto character = static_cast<unsigned char>(data[i]);
    const std::uint8_t bits = stop_[character];
    if ((bits & kQuote) != 0) {
      if (i == start) return false;
      Word(token, data, start, i);
      return true;
    }
    if ((bits & kSeparatorStart) != 0) {
      const SeparatorList& list = *separators_;
      const std::int32_t direct = list.direct[character];
      const std::int32_t match = direct >= 0 ? direct : MatchSeparator(list, text, i);
      if (match >= 0) {
        if (i > start) Word(token, data, start, i);
        else SeparatorToken(token, data, i, list.entries[static_cast<std::size_t>(match)].text.size());
        return true;
      }
    }
    if ((bits & kNative) != 0) {
      if (i > start) {
        Word(token, data, start, i);
        return true;
      }
      // A native separator before the token is skipped.
      start = ++i;
      if (start == length) return false;
      continue;
    }
    ++i;
  }
}

// The separator list and stop table of the top state: the ones kept for it
// when there are, else looked up.
inline void FastScan::FetchSeparators() {
  separatorsNest_ = s_.nest.generation;
  const std::int32_t top = s_.nest.top();
  const auto at = static_cast<std::size_t>(top);
  if (top >= 0 && at < separatorsByTop_.size() && separatorsByTop_[at].list != nullptr) {
    separators_ = separatorsByTop_[at].list;
    stop_ = separatorsByTop_[at].table->bits.data();
    search_ = &separatorsByTop_[at].table->search;
    return;
  }
  LookUpSeparators(top);
}

// The tokenizer's case setting of the kind, applied to the token.
[[gnu::always_inline]] inline void FastScan::ApplyCase(FastToken& token, TokenKind kind) {
  const std::string* code = caseCode_[static_cast<std::size_t>(kind)];
  if (code != nullptr) ChangeCase(token, *code);
}

inline void FastScan::SeparatorToken(FastToken& token, const char* data, std::size_t at, std::size_t size) {
  token.Set(std::string_view(data + at, size), TokenKind::Separator);
  ApplyCase(token, TokenKind::Separator);
  c_.position = static_cast<Pos>(at + size) + 1;
  c_.endOfTextCount = 0;
}

// The word from start up to, not including, end (0-based offsets).
[[gnu::always_inline]] inline void FastScan::Word(FastToken& token, const char* data, std::size_t start, std::size_t end) {
  std::string_view word(data + start, end - start);
  c_.position = static_cast<Pos>(end) + 1;
  c_.endOfTextCount = 0;
  if (plainWords_) return token.Set(word, TokenKind::Word);
  if (keywordsOn_) {
    std::string_view compared = word;
    if (!keywordExact_) {
      LowerInto(word, lowered_);
      compared = lowered_;
    }
    if (keywords_->Contains(compared)) {
      token.Set(word, TokenKind::Keyword);
      ApplyCase(token, TokenKind::Keyword);
      return;
    }
  }
  if (typeCharacters_) {
    if (word.size() >= 2 && IsTypeCharacter(word.back())) {
      c_.p_vbtype.assign(1, word.back());
      word.remove_suffix(1);
    } else {
      c_.p_vbtype.clear();
    }
  }
  if (!numbers_) {
    token.Set(word, TokenKind::Word);
    ApplyCase(token, TokenKind::Word);
  } else if (word[0] >= '0' && word[0] <= '9') {
    token.Set(word, TokenKind::Number);
  } else {
    token.Set(word, TokenKind::Identifier);
    ApplyCase(token, TokenKind::Identifier);
  }
}

}  // namespace tralvex
