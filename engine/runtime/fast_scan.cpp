#include "engine/runtime/fast_scan.h"

#include "engine/base/step_gate.h"

namespace tralvex {

namespace {

bool IsCaseCode(const std::string& code) { return code.size() == 1 && (code[0] == 'U' || code[0] == 'L'); }

}  // namespace

// The per-top lists stay while the lists they came from do and the stop
// tables' settings stand.
void FastScan::CheckLists() {
  separators_ = nullptr;
  const std::uint64_t epoch = separatorsByTop_.empty() ? 0 : TopStateListsEpoch(s_);
  if (epoch != separatorsEpoch_ || separatorsNative_ != s_.settings.native_separators ||
      separatorsStrings_ != s_.settings.recongnize_strings)
    ForgetTopSeparators(epoch);
}

void FastScan::ReadSettings(const Settings& settings) {
  keywords_ = &CurrentKeywordSet(s_);
  keywordsOn_ = settings.p_keywords_enabled && !keywords_->empty();  // an empty set answers no word
  keywordExact_ = settings.keyword_case_sensetive;
  typeCharacters_ = settings.p_recognize_vbtype_decl_chars;
  numbers_ = settings.recognize_numbers;
  caseCode_.fill(nullptr);
  const auto caseOf = [](const std::string& code) { return IsCaseCode(code) ? &code : nullptr; };
  caseCode_[static_cast<std::size_t>(TokenKind::Separator)] = caseOf(settings.tz_separator_case);
  caseCode_[static_cast<std::size_t>(TokenKind::Keyword)] = caseOf(settings.tz_keyword_case);
  caseCode_[static_cast<std::size_t>(TokenKind::Word)] = caseOf(settings.tz_word_case);
  caseCode_[static_cast<std::size_t>(TokenKind::Identifier)] = caseOf(settings.tz_id_case);
  plainWords_ = !keywordsOn_ && !typeCharacters_ && !numbers_ &&
                caseCode_[static_cast<std::size_t>(TokenKind::Word)] == nullptr;
}

void FastScan::LookUpSeparators(std::int32_t top) {
  const auto at = static_cast<std::size_t>(top);
  separators_ = &ActiveSeparators(s_);
  const std::uint64_t epoch = TopStateListsEpoch(s_);
  if (epoch != separatorsEpoch_) ForgetTopSeparators(epoch);
  if (epoch == 0 || top < 0 || top > kMaxStates) {
    // Stamps step by 2^32, so these bits tell recent lists apart.
    StopTable& table = stopTables_[(separators_->stamp >> 32) % kStopTables];
    FillStopTable(table);
    stop_ = table.bits.data();
    search_ = &table.search;
    return;
  }
  if (at >= separatorsByTop_.size()) separatorsByTop_.resize(at + 1);
  TopSeparators& kept = separatorsByTop_[at];
  kept.list = separators_;
  if (kept.table == nullptr) kept.table = std::make_unique<StopTable>();
  FillStopTable(*kept.table);
  stop_ = kept.table->bits.data();
  search_ = &kept.table->search;
}

void FastScan::ForgetTopSeparators(std::uint64_t epoch) {
  separatorsByTop_.clear();
  separatorsEpoch_ = epoch;
  separatorsNative_ = s_.settings.native_separators;
  separatorsStrings_ = s_.settings.recongnize_strings;
}

// The stop table of separators_ under the current settings.
void FastScan::FillStopTable(StopTable& table) {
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
  table.search.Build(table.bits.data());
}

void FastScan::ChangeCase(FastToken& token, const std::string& code) {
  if (token.ChangeCaseOfPiece(code[0] == 'U')) return;
  token.Store();
  ApplyTokenCase(c_.tokenText, code);
}

// A long scan lets the host run; the token reads empty meanwhile, as it
// does in the tokenizer. The scan goes on with what it started with, as
// the tokenizer's does, unless the host asked for traces; whatever else the
// host changed is looked at once the token is read.
bool FastScan::ScanYield(FastToken& token) {
  result_.Close();
  token.Clear();
  step_gate_detail::YieldDue();
  yielded_ = true;
  return !s_.flags.debug && !s_.flags.detailedDebug;
}

}  // namespace tralvex
