#include "engine/runtime/fast_text_loop.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "engine/base/engine_state.h"
#include "engine/base/output.h"
#include "engine/base/step_gate.h"
#include "engine/runtime/decoded_rows.h"
#include "engine/runtime/dialog.h"
#include "engine/runtime/global_queue.h"
#include "engine/runtime/interpreter.h"
#include "engine/runtime/keyword_index.h"
#include "engine/runtime/operand_mode.h"
#include "engine/runtime/recognition.h"
#include "engine/runtime/result_window.h"
#include "engine/runtime/separator_index.h"
#include "engine/runtime/runtime_caches.h"
#include "engine/runtime/statement_index.h"
#include "engine/runtime/token_dispatch.h"
#include "engine/runtime/token_case.h"
#include "engine/runtime/token_kind.h"
#include "engine/runtime/tokenizer.h"

namespace tralvex {
namespace {

using namespace std::string_view_literals;

// Step gates between two looks at the clock (and the host's events): the
// gate itself is two flag tests and this countdown.
constexpr int kGatesPerYield = 2048;
// A scan over a long run of plain characters yields at least this often.
constexpr std::size_t kCharactersPerYield = 1024;

// What a character may start, as the scan asks it: a string literal, a
// separator, a native separator; zero for a character that continues a word.
enum StopBits : std::uint8_t { kQuote = 1, kSeparatorStart = 2, kNative = 4 };

bool IsCaseCode(const std::string& code) { return code.size() == 1 && (code[0] == 'U' || code[0] == 'L'); }

bool IsTypeCharacter(char c) { return std::string_view("$@%&!#").find(c) != std::string_view::npos; }

class FastTextSteps {
 public:
  explicit FastTextSteps(EngineState& s) : s_(s), c_(s.cursor), result_(s.output.resultText) {}

  // False when the fast path does not apply at all.
  bool Applies() { return Refresh(); }

  bool Run() {
    try {
      const bool ended = Steps();
      Leave();
      return ended;
    } catch (...) {
      Leave();
      throw;
    }
  }

 private:
  EngineState& s_;
  TextCursor& c_;
  // The current token: a piece of the current text while `stored` is off,
  // else the cursor's token text and type, which hold it as texts.
  std::string_view view_;
  TokenKind kind_ = TokenKind::Other;
  bool stored_ = true;

  bool allowed_ = false;
  // A statement recognised with the queue empty whose rows are not queued
  // yet: they run straight from the action table, as they would come off
  // the queue, and are queued only if anything else has to see them.
  std::int32_t pending_ = 0;  // the statement, or 0 for none

  bool yielded_ = false;      // the host ran during the scan of this token
  DecodedRows* rows_ = nullptr;
  TokenDispatch* dispatch_ = nullptr;
  int countdown_ = kGatesPerYield;

  ResultWindow result_;

  const SeparatorList* separators_ = nullptr;  // null: look it up again
  std::uint64_t separatorsNest_ = 0;           // the nest generation it was looked up for
  std::string lowered_;
  std::string caseBuffer_;  // a token whose case the loop changed

  // Stop tables of the separator lists met lately, by the list's stamp.
  struct StopTable {
    std::uint64_t stamp = 0;
    bool native = false;
    bool strings = false;
    std::array<std::uint8_t, 256> bits{};
  };
  static constexpr std::size_t kStopTables = 8;
  std::array<StopTable, kStopTables> stopTables_;
  // The separator list and stop table of each top state met, while the lists
  // follow the top state alone (epoch not 0): a state shift swaps them in
  // without a look-up. Each top state has a stop table of its own.
  struct TopSeparators {
    const SeparatorList* list = nullptr;
    std::unique_ptr<StopTable> table;
  };
  std::vector<TopSeparators> separatorsByTop_;
  std::uint64_t separatorsEpoch_ = 0;
  bool separatorsNative_ = false;   // the settings the stop tables were made for
  bool separatorsStrings_ = false;
  const std::uint8_t* stop_ = nullptr;

  // Settings the per-token path reads; they change only through the
  // general routines or the host, after which Refresh reads them again.
  const KeywordSet* keywords_ = nullptr;
  bool keywordsOn_ = false;
  bool keywordExact_ = true;
  bool typeCharacters_ = false;
  bool numbers_ = false;
  KindCases cases_{};
  // The tokenizer's case code of each kind when it changes the token, else null.
  std::array<const std::string*, kBuiltInTokenKinds + 1> caseCode_{};
  bool outputDirect_ = false;  // OutputIsDirect: only general rows change it

  // The candidate spans of the top state, each for the nest generation it
  // holds; atTopKnown_ off: none holds.
  std::array<CandidateSpan, kBuiltInTokenKinds> atTop_{};
  bool atTopKnown_ = false;

  // --- the token ---

  std::string_view TokenText() const { return stored_ ? std::string_view(c_.tokenText) : view_; }

  // Before a call of the general routines or the host: the token held as
  // texts and the result as long as what was written.
  void Leave() {
    Store();
    result_.Close();
  }

  // Makes the cursor hold the token as texts: before anything else reads it.
  void Store() {
    if (stored_) return;
    c_.tokenText.assign(view_);
    c_.tokenType = TokenKindText(kind_);
    stored_ = true;
  }

  void SetToken(std::string_view text, TokenKind kind) {
    view_ = text;
    kind_ = kind;
    stored_ = false;
  }

  void ApplyCase(TokenKind kind) {
    const std::string* code = caseCode_[static_cast<std::size_t>(kind)];
    if (code == nullptr) return;
    if (ChangeCaseOfPiece((*code)[0] == 'U')) return;
    Store();
    ApplyTokenCase(c_.tokenText, *code);
  }

  // "U" or "L" of the token itself (not of a literal operand).
  static bool OfTheToken(const ActionRecord& row) {
    const char code = row.actionType[0];
    return (code == 'U' || code == 'L') && OperandIsTheToken(row);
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

  // --- whether the fast path applies ---

  // Checked again after every call of the general routines and every yield
  // to the host, which may have changed anything.
  bool Refresh() {
    result_.Close();  // closed already; the echo read below decides whether one opens
    separators_ = nullptr;
    CheckTopSeparators();
    const RunFlags& f = s_.flags;
    const Settings& settings = s_.settings;
    if (countdown_ <= 0) countdown_ = kGatesPerYield;
    if (f.endOfText || f.suspended) Attention();
    allowed_ = !f.debug && !f.detailedDebug && !f.generalPath && !f.suspended && !f.endOfText &&
               !settings.each_char_is_separator && !SeparatorsNeedExpansion(s_) && !KeywordsNeedExpansion(s_);
    if (!allowed_) return false;
    rows_ = &CurrentDecodedRows(s_);
    dispatch_ = &CachesOf(s_).dispatch;
    const OutputBinding& out = s_.output;
    const bool consoleEcho =
        settings.output_text_to_console && (out.desktopMode ? out.console != nullptr : out.web != nullptr);
    result_.SetEcho(consoleEcho, consoleEcho && !out.desktopMode && !settings.block_html_encoding);
    keywords_ = &CurrentKeywordSet(s_);
    keywordsOn_ = settings.p_keywords_enabled;
    keywordExact_ = settings.keyword_case_sensetive;
    typeCharacters_ = settings.p_recognize_vbtype_decl_chars;
    numbers_ = settings.recognize_numbers;
    cases_ = KindCasesOf(settings);
    dispatch_->Hold(s_, *rows_, cases_);
    caseCode_.fill(nullptr);
    const auto caseOf = [](const std::string& code) { return IsCaseCode(code) ? &code : nullptr; };
    caseCode_[static_cast<std::size_t>(TokenKind::Separator)] = caseOf(settings.tz_separator_case);
    caseCode_[static_cast<std::size_t>(TokenKind::Keyword)] = caseOf(settings.tz_keyword_case);
    caseCode_[static_cast<std::size_t>(TokenKind::Word)] = caseOf(settings.tz_word_case);
    caseCode_[static_cast<std::size_t>(TokenKind::Identifier)] = caseOf(settings.tz_id_case);
    outputDirect_ = OutputIsDirect(s_);
    atTopKnown_ = false;
    return true;
  }

  // A gate is due every kGatesPerYield gates, and at the next one after
  // anything that may have ended the text or suspended the engine.
  bool GateDue() { return --countdown_ <= 0; }
  void Attention() { countdown_ = 1; }

  // The gate proper, yield included; true when the text must end.
  bool GateNow() {
    countdown_ = kGatesPerYield;
    Leave();
    const bool ended = StepGateNow();
    Refresh();
    return ended;
  }

  // --- one pass of the text loop ---

  bool Steps() {
    for (;;) {
      if (pending_ != 0) RunPending();
      else if (!s_.queue.entries.empty()) RunQueue();
      if (s_.flags.endOfText || !allowed_) return RestOfPass();
      if (!ReadToken()) {
        result_.Close();
        FindToken("");
        stored_ = true;
        kind_ = TokenKindOf(c_.tokenType);
        yielded_ = false;
        Refresh();
      } else if (yielded_) {
        yielded_ = false;
        Refresh();
      }
      if (allowed_) {
        Recognise(s_.queue.entries.empty());
      } else {
        Leave();
        proc_Instruction();
      }
      if (GateDue()) {
        QueuePending();
        if (GateNow()) return true;
      }
      if (!allowed_) {
        QueuePending();
        return false;
      }
    }
  }

  // Queues the pending rows as recognition would have: last to first.
  void QueuePending() {
    if (pending_ == 0) return;
    const StatementRows& t = rows_->statement(pending_);
    pending_ = 0;
    QueueRows(t.first, t.last);
  }

  // Rows of a statement, last to first; a row raising the token again is
  // completed with the token now.
  void QueueRows(std::int32_t first, std::int32_t last) {
    auto& entries = s_.queue.entries;
    for (std::int32_t a = last; a >= first; --a) {
      if (rows_->op(a) == RowOp::RaiseToken) QueueRaisedToken(a);
      else entries.push_back(QueueEntry{a, -1});
    }
  }

  // The pending rows, as proc_Queue would run them off the queue: a gate
  // before each and one after the last. A row that is not for the fast
  // path, or a gate that is due, puts the rest on the queue for proc_Queue.
  void RunPending() {
    const StatementRows& e = rows_->statement(pending_);
    pending_ = 0;
    // Plain rows with none of their gates due run without looking at them.
    const std::int32_t gates = e.count + 1;  // one before each row, one after the last
    if (countdown_ > gates && outputDirect_ && e.plain) {
      countdown_ -= gates;
      for (std::int32_t a = e.first; a <= e.last; ++a) {
        s_.queue.lastTakenAction = a;
        RunPlainRow(a);
      }
      return;
    }
    for (std::int32_t a = e.first; a <= e.last; ++a) {
      const RowOp op = rows_->op(a);
      if (op == RowOp::RaiseToken && e.raisesInPlace && !GateDue()) return RaiseInPlace();
      if (!RowRunsFast(a, op) || GateDue()) {
        QueueRows(a, e.last);
        return GeneralQueue();
      }
      s_.queue.lastTakenAction = a;
      RunRow(a);
    }
    if (GateDue()) GateNow();
  }

  // The last pending row raises the token again: the token, unchanged since
  // it was recognised, is recognised once more where it is, as the raised
  // copy would have been when it came off the queue; the queue then runs on.
  void RaiseInPlace() {
    s_.queue.lastTakenAction = 0;  // as for a record of the engine's own
    Recognise();
    if (GateDue() && GateNow()) return;
    RunQueue();
  }

  // The rest of a pass through the general routines, from the token on.
  bool RestOfPass() {
    Leave();
    FindToken("");
    proc_Instruction();
    return StepGate();
  }

  // --- the queued actions (proc_Queue) ---

  // Runs the queue until it is empty or a gate ends the text; entries the
  // fast path does not run itself go, with the rest of the queue, to proc_Queue.
  void RunQueue() {
    auto& entries = s_.queue.entries;
    if (!s_.queue.skipMode.empty()) return GeneralQueue();
    for (;;) {
      if (!allowed_) return GeneralQueue();
      if (entries.empty()) {
        // proc_Queue asks the gate once more before it sees the queue empty.
        if (GateDue()) GateNow();
        return;
      }
      const QueueEntry top = entries.back();
      if (!RunsFast(top) || GateDue()) return GeneralQueue();
      entries.pop_back();
      s_.queue.lastTakenAction = top.action;  // the failure summary names its schema line
      if (top.owned >= 0) {
        if (RaisedEvent(top.owned)) return;
      } else {
        RunRow(top.action);
      }
    }
  }

  void GeneralQueue() {
    Leave();
    proc_Queue();
    Refresh();
  }

  bool RunsFast(const QueueEntry& entry) const {
    if (entry.owned >= 0) {
      // An event record the engine completed: it makes its text and type the token again.
      const ActionRecord& record = s_.queue.owned[static_cast<std::size_t>(entry.owned)];
      const Alphabet& alphabet = s_.alphabet;
      return record.kind == alphabet.Event && record.kind != "A"sv && record.kind != alphabet.StateEsc &&
             record.kind != alphabet.LateEvent && record.actionType != "a"sv &&
             OperandModeOf(record.operand1Mode) != OperandMode::Expanded &&
             OperandModeOf(record.operand2Mode) != OperandMode::Expanded;
    }
    // A queued row may come from the general routines, so it is decoded if need be.
    return RowRunsFast(entry.action, rows_->Decoded(s_, entry.action));
  }

  // Whether the fast path runs a row of the given operation.
  bool RowRunsFast(std::int32_t action, RowOp op) const {
    switch (op) {
      case RowOp::Shift:
        return ShiftIsSafe(s_, s_.schema.actions[static_cast<std::size_t>(action)]);
      case RowOp::OutputToken:
      case RowOp::OutputLiteral:
        return OutputIsDirect(s_);
      case RowOp::ChangeTokenCase:
      case RowOp::End:
      case RowOp::Nothing:
        return true;
      case RowOp::General:
      case RowOp::RaiseToken:
        return false;
    }
    return false;
  }

  // A row of a plain statement: inlined into the loop over its rows, where
  // a call would cost more than most of them.
  [[gnu::always_inline]] void RunPlainRow(std::int32_t action) {
    switch (rows_->op(action)) {
      case RowOp::OutputToken:
        return result_.Emit(TokenText());
      case RowOp::OutputLiteral:
        return result_.Emit(s_.schema.actions[static_cast<std::size_t>(action)].operand1);
      default:
        return RunRow(action);
    }
  }

  // A row that RowRunsFast accepted, so a decoded one.
  void RunRow(std::int32_t action) {
    const ActionRecord& row = s_.schema.actions[static_cast<std::size_t>(action)];
    switch (rows_->op(action)) {
      case RowOp::Shift:
        StateShift(s_, row);
        break;
      case RowOp::OutputToken:
        result_.Emit(TokenText());
        break;
      case RowOp::OutputLiteral:
        result_.Emit(row.operand1);
        break;
      case RowOp::ChangeTokenCase:
        if (OfTheToken(row) && ChangeCaseOfPiece(row.actionType[0] == 'U')) break;
        Store();
        ChangeTokenCase(s_, row);
        break;
      case RowOp::End:
        s_.flags.endOfText = true;
        Attention();
        break;
      case RowOp::Nothing:
      case RowOp::General:
      case RowOp::RaiseToken:
        break;
    }
  }

  // The raised event's text and type become the token, which is recognised
  // at once; true when the gate after it ended the queue's run.
  bool RaisedEvent(std::int32_t slot) {
    ActionRecord& record = s_.queue.owned[static_cast<std::size_t>(slot)];
    stored_ = true;
    c_.tokenText.swap(record.operand1);  // the slot is free again: its texts are spare
    c_.tokenType = record.actionType;
    s_.queue.freeSlots.push_back(slot);
    kind_ = TokenKindOf(c_.tokenType);
    Recognise();
    return GateDue() && GateNow();
  }

  // --- the token (FindToken) ---

  void FetchSeparators() {
    separatorsNest_ = s_.nest.generation;
    const std::int32_t top = s_.nest.top();
    const auto at = static_cast<std::size_t>(top);
    if (top >= 0 && at < separatorsByTop_.size() && separatorsByTop_[at].list != nullptr) {
      separators_ = separatorsByTop_[at].list;
      stop_ = separatorsByTop_[at].table->bits.data();
      return;
    }
    separators_ = &ActiveSeparators(s_);
    const std::uint64_t epoch = TopStateListsEpoch(s_);
    if (epoch != separatorsEpoch_) ForgetTopSeparators(epoch);
    if (epoch == 0 || top < 0 || top > kMaxStates) {
      // Stamps step by 2^32, so these bits tell recent lists apart.
      StopTable& table = stopTables_[(separators_->stamp >> 32) % kStopTables];
      FillStopTable(table);
      stop_ = table.bits.data();
      return;
    }
    if (at >= separatorsByTop_.size()) separatorsByTop_.resize(at + 1);
    TopSeparators& kept = separatorsByTop_[at];
    kept.list = separators_;
    if (kept.table == nullptr) kept.table = std::make_unique<StopTable>();
    FillStopTable(*kept.table);
    stop_ = kept.table->bits.data();
  }

  void ForgetTopSeparators(std::uint64_t epoch) {
    separatorsByTop_.clear();
    separatorsEpoch_ = epoch;
    separatorsNative_ = s_.settings.native_separators;
    separatorsStrings_ = s_.settings.recongnize_strings;
  }

  // The per-top lists stay while the lists they came from do and the stop
  // tables' settings stand: after the general routines or the host ran.
  void CheckTopSeparators() {
    const std::uint64_t epoch = separatorsByTop_.empty() ? 0 : TopStateListsEpoch(s_);
    if (epoch != separatorsEpoch_ || separatorsNative_ != s_.settings.native_separators ||
        separatorsStrings_ != s_.settings.recongnize_strings)
      ForgetTopSeparators(epoch);
  }

  // The stop table of separators_ under the current settings.
  void FillStopTable(StopTable& table) {
    const bool native = s_.settings.native_separators;
    const bool strings = s_.settings.recongnize_strings;
    const std::uint64_t stamp = separators_->stamp;
    if (table.stamp == stamp && table.native == native && table.strings == strings) return;
    table.stamp = stamp;
    table.native = native;
    table.strings = strings;
    for (std::size_t b = 0; b < table.bits.size(); ++b) {
      std::uint8_t bits = separators_->byFirstByte[b].empty() ? 0 : kSeparatorStart;
      if (native && b < 33) bits |= kNative;
      if (strings && b == '"') bits |= kQuote;
      table.bits[b] = bits;
    }
  }

  // A long scan lets the host run; the token reads empty meanwhile, as it
  // does in the tokenizer. The scan goes on with what it started with, as
  // the tokenizer's does, unless the host asked for traces; whatever else the
  // host changed is looked at once the token is read.
  bool ScanYield() {
    result_.Close();
    c_.tokenText.clear();
    c_.tokenType.clear();
    stored_ = true;
    step_gate_detail::YieldDue();
    yielded_ = true;
    return !s_.flags.debug && !s_.flags.detailedDebug;
  }

  // Reads the next token as FindToken("") does; false when FindToken must
  // read it (the end of the text, a string literal, a position it rejects,
  // or a scan after which the fast path no longer applies).
  bool ReadToken() {
    const std::string& text = c_.text;
    const std::size_t length = text.size();
    const Pos position = c_.position;
    s_.diag.statusLine.SetPosition(position);
    if (position < 1 || position > static_cast<Pos>(length)) return false;
    c_.tokenStartPosition = position;
    if (separators_ == nullptr || separatorsNest_ != s_.nest.generation) FetchSeparators();
    const char* data = text.data();
    std::size_t start = static_cast<std::size_t>(position - 1);
    std::size_t i = start;
    for (;;) {
      const std::size_t quick = std::min(length, i + 8);
      while (i < quick && stop_[static_cast<unsigned char>(data[i])] == 0) ++i;
      if (i == quick && i < length) {
        // A long run: eight bytes at a time while none of them stops the
        // scan, and a yield after every kCharactersPerYield.
        const std::size_t limit = std::min(length, i + kCharactersPerYield);
        while (i + 8 <= limit && StopsInEight(data + i) == 0) i += 8;
        while (i < limit && stop_[static_cast<unsigned char>(data[i])] == 0) ++i;
        if (i == limit && i < length) {
          if (!ScanYield()) return false;
          continue;
        }
      }
      if (i == length) {
        if (i == start) return false;
        Word(data, start, i);
        return true;
      }
      const auto character = static_cast<unsigned char>(data[i]);
      const std::uint8_t bits = stop_[character];
      if ((bits & kQuote) != 0) {
        if (i == start) return false;
        Word(data, start, i);
        return true;
      }
      if ((bits & kSeparatorStart) != 0) {
        const SeparatorList& list = *separators_;
        const std::int32_t direct = list.direct[character];
        const std::int32_t match = direct >= 0 ? direct : MatchSeparator(list, text, i);
        if (match >= 0) {
          if (i > start) Word(data, start, i);
          else SeparatorToken(data, i, list.entries[static_cast<std::size_t>(match)].text.size());
          return true;
        }
      }
      if ((bits & kNative) != 0) {
        if (i > start) {
          Word(data, start, i);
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

  std::uint8_t StopsInEight(const char* p) const {
    const auto at = [&](int k) { return stop_[static_cast<unsigned char>(p[k])]; };
    return static_cast<std::uint8_t>(at(0) | at(1) | at(2) | at(3) | at(4) | at(5) | at(6) | at(7));
  }

  void SeparatorToken(const char* data, std::size_t at, std::size_t size) {
    SetToken(std::string_view(data + at, size), TokenKind::Separator);
    ApplyCase(TokenKind::Separator);
    c_.position = static_cast<Pos>(at + size) + 1;
    c_.endOfTextCount = 0;
  }

  // The word from start up to, not including, end (0-based offsets).
  [[gnu::always_inline]] void Word(const char* data, std::size_t start, std::size_t end) {
    std::string_view word(data + start, end - start);
    c_.position = static_cast<Pos>(end) + 1;
    c_.endOfTextCount = 0;
    if (keywordsOn_) {
      std::string_view compared = word;
      if (!keywordExact_) {
        LowerInto(word, lowered_);
        compared = lowered_;
      }
      if (keywords_->Contains(compared)) {
        SetToken(word, TokenKind::Keyword);
        ApplyCase(TokenKind::Keyword);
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
      SetToken(word, TokenKind::Word);
      ApplyCase(TokenKind::Word);
    } else if (word[0] >= '0' && word[0] <= '9') {
      SetToken(word, TokenKind::Number);
    } else {
      SetToken(word, TokenKind::Identifier);
      ApplyCase(TokenKind::Identifier);
    }
  }

  // --- recognition (proc_Instruction) ---

  // The first statement that answers the token, found as proc_Instruction
  // finds it; -1 when only the general routine can tell.
  std::int32_t FirstMatch() {
    if (kind_ == TokenKind::Other) return -1;
    const CandidateSpan* span = SpanAtTop();
    if (span == nullptr) return -1;
    return tralvex::FirstMatch(s_, *span, cases_[static_cast<std::size_t>(kind_)], TokenText(), lowered_);
  }

  // The candidates for the token's kind in the current top state, kept
  // until the nest changes; null when only the general routine can tell.
  const CandidateSpan* SpanAtTop() {
    const std::uint64_t nest = s_.nest.generation;
    if (!atTopKnown_) {
      for (CandidateSpan& span : atTop_) span.known = false;
      atTopKnown_ = true;
    }
    CandidateSpan& span = atTop_[static_cast<std::size_t>(kind_)];
    if (!span.known || span.nest != nest) {
      const CandidateSpan* found = dispatch_->SpanOf(s_, *rows_, kind_);
      if (found == nullptr) return nullptr;
      span = *found;
      span.nest = nest;
    }
    return &span;
  }

  // `mayDefer`: the queue is empty, so the rows may stay pending.
  void Recognise(bool mayDefer = false) {
    const std::int32_t n = FirstMatch();
    if (n > 0) {
      const StatementRows& t = rows_->statement(n);
      if (t.first == 0) {
        ++s_.stats.dialogNumber;
        return;
      }
      if (mayDefer && t.deferrable) {
        ++s_.stats.dialogNumber;
        pending_ = n;
        if (t.count > s_.stats.maxQueue) s_.stats.maxQueue = t.count;
        return;
      }
      if (!t.otherEvents && QueueHasRoom(s_.queue, static_cast<std::size_t>(t.count))) {
        ++s_.stats.dialogNumber;
        QueueRows(t.first, t.last);
        const auto count = static_cast<std::int32_t>(s_.queue.entries.size());
        if (count > s_.stats.maxQueue) s_.stats.maxQueue = count;
        return;
      }
    }
    Leave();
    proc_Instruction();
    Refresh();
  }

  // An event row raising the token again, completed with the token now.
  void QueueRaisedToken(std::int32_t action) {
    Store();
    const ActionRecord& compiled = s_.schema.actions[static_cast<std::size_t>(action)];
    ActionRecord& raised = PushOwnSlot(s_.queue);
    raised.kind = compiled.kind;
    raised.operand1 = c_.tokenText;
    raised.actionType = c_.tokenType;
    raised.target = compiled.target;
    raised.operand2 = compiled.operand2;
    raised.stateIndex = compiled.stateIndex;
    raised.nestShift = compiled.nestShift;
    raised.operand1Mode = kBareMode;
    raised.operand2Mode = kBareMode;
  }
};

}  // namespace

bool RunFastTextSteps() {
  FastTextSteps steps(State());
  return steps.Applies() && steps.Run();
}

}  // namespace tralvex
