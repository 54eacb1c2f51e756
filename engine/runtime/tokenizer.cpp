/*
 * Splits the cursor's text into one token per FindToken call. Each call writes the token text and
 * its type text into the cursor and moves the 1-based position behind the token. FindToken checks
 * the end flag and catches errors, FindTokenSteps picks the mode, and Scan walks the characters.
 * The modes are text up to a given string, one character per separator, or the full scan. The scan
 * ends the pending word at a string literal, a listed separator, a native separator or the end.
 * Every token path resets the end-of-text count, which EndOfText uses to turn repeated reads at
 * the end into a failure token.
 */
#include "engine/runtime/tokenizer.h"

#include <charconv>
#include <string_view>

#include "common/text_utils.h"
#include "engine/base/engine_state.h"
#include "engine/base/errors.h"
#include "engine/base/step_gate.h"
#include "engine/diagnostics/reports.h"
#include "engine/runtime/keyword_index.h"
#include "engine/runtime/separator_index.h"
#include "engine/runtime/text_join.h"
#include "engine/runtime/token_case.h"
#include "engine/runtime/token_kind.h"
#include "engine/schema/listing.h"

namespace tralvex {
namespace {

// Calls at the end of the text that still yield "eot"; the next one is "exc".
constexpr std::int32_t kEndOfTextRepeats = 10;

// Token types as texts, so that setting one is a plain copy.
const std::string& kSeparator = TokenKindText(TokenKind::Separator);
const std::string& kWord = TokenKindText(TokenKind::Word);
const std::string& kKeyword = TokenKindText(TokenKind::Keyword);
const std::string& kNumber = TokenKindText(TokenKind::Number);
const std::string& kIdentifier = TokenKindText(TokenKind::Identifier);
const std::string& kString = TokenKindText(TokenKind::String);
const std::string& kEndOfText = TokenKindText(TokenKind::EndOfText);
const std::string& kFailure = TokenKindText(TokenKind::Failure);

// 24 bytes hold any 64-bit integer with its sign, so to_chars has room for every value passed
// here.
void AppendNumber(std::string& out, std::int64_t value) {
  char digits[24];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, result.ptr);
}

void Trace(const std::string& line) { DebugIndented(line); }

// With the count at 0 after the last real token, calls 1 to 11 give "eot" and raise the count to
// 11. The 12th gives "exc", with the context report as its text, and sets the count back to 0.
void EndOfText(EngineState& s) {
  TextCursor& c = s.cursor;
  c.tokenType = kEndOfText;
  if (s.flags.debug) Trace("TZ: end of text found ... ");
  if (c.endOfTextCount <= kEndOfTextRepeats) {
    ++c.endOfTextCount;
    return;
  }
  c.tokenType = kFailure;
  c.tokenText = Join({"End of text has been met 10 times, \r\n", ContextReport()});
  c.endOfTextCount = 0;
}

// Takes the text from the position up to the first occurrence of upTo, or to the end when there is
// none. The position is left on that occurrence, so the next call reads the delimiter. For "ab;c"
// at position 1 with upTo ";", the token is "ab" and the position becomes 3. The type stays as
// FindTokenSteps cleared it.
void UpTo(EngineState& s, const std::string& upTo) {
  TextCursor& c = s.cursor;
  const std::size_t from = static_cast<std::size_t>(c.position - 1);
  std::size_t to = c.text.find(upTo, from);
  if (to == std::string::npos) to = c.text.size();
  c.tokenText.assign(c.text, from, to - from);
  c.position = static_cast<Pos>(to) + 1;
  c.endOfTextCount = 0;
}

void EachCharSeparator(EngineState& s) {
  TextCursor& c = s.cursor;
  // The character is taken whatever it is, space and quote included, and the position moves by
  // exactly one.
  c.tokenText.assign(1, c.text[static_cast<std::size_t>(c.position - 1)]);
  ++c.position;
  c.tokenType = kSeparator;
  ApplyTokenCase(c.tokenText, s.settings.tz_separator_case);
  c.endOfTextCount = 0;
}

// Cuts a type-declaration character off a word that is no keyword.
void CutTypeCharacter(TextCursor& c) {
  const std::string& word = c.tokenText;
  // A word of at least two characters that ends in one of these six loses that character into
  // p_vbtype: "cnt$" becomes "cnt" with p_vbtype "$". A lone "$" stays a word, and p_vbtype is
  // emptied.
  if (word.size() >= 2 && std::string_view("$@%&!#").find(word.back()) != std::string_view::npos) {
    c.p_vbtype.assign(1, word.back());
    c.tokenText.pop_back();
  } else {
    c.p_vbtype.clear();
  }
}

// Keyword, type character, number or identifier, and the case conversion.
void ClassifyWord(EngineState& s) {
  TextCursor& c = s.cursor;
  c.tokenType = kWord;
  if (s.settings.p_keywords_enabled) {
    const bool exact = s.settings.keyword_case_sensetive;
    const std::string* comparedText = &c.tokenText;
    // Without case sensitivity the lowered copy in s.loweredToken is compared. The token text
    // keeps its written case for the keyword case conversion.
    if (!exact) {
      LowerInto(c.tokenText, s.loweredToken);
      comparedText = &s.loweredToken;
    }
    const std::string& compared = *comparedText;
    // A keyword returns here, so it keeps any trailing type character and never becomes a number
    // or identifier.
    if (IsKeyword(s, compared)) {
      c.tokenType = kKeyword;
      if (s.flags.debug) Trace("TZ: KEYWORD=`" + compared + "`");
      ApplyTokenCase(c.tokenText, s.settings.tz_keyword_case);
      return;
    }
  }
  if (s.settings.p_recognize_vbtype_decl_chars) CutTypeCharacter(c);
  // With number recognition off, the type stays "w". With it on, a leading digit makes "n" with no
  // case conversion, and anything else makes "id".
  if (!s.settings.recognize_numbers) {
    ApplyTokenCase(c.tokenText, s.settings.tz_word_case);
  } else if (StartsWithDigit(c.tokenText)) {
    c.tokenType = kNumber;
  } else {
    c.tokenType = kIdentifier;
    ApplyTokenCase(c.tokenText, s.settings.tz_id_case);
  }
}

// The word from the current position up to, not including, end (1-based).
void Word(EngineState& s, Pos end) {
  TextCursor& c = s.cursor;
  // Copies end - position characters. ClassifyWord reads only the text, so the position can move
  // after it.
  c.tokenText.assign(c.text, static_cast<std::size_t>(c.position - 1), static_cast<std::size_t>(end - c.position));
  if (s.flags.debug) Trace("TZ: WORD=`" + c.tokenText + "`");
  ClassifyWord(s);
  c.position = end;
  c.endOfTextCount = 0;
}

// A string literal whose opening quote is at q (1-based).
void StringLiteral(EngineState& s, Pos q) {
  TextCursor& c = s.cursor;
  const std::string& text = c.text;
  const std::size_t open = static_cast<std::size_t>(q - 1);
  std::string content;
  // behind is the 0-based index after the literal. It stays at the text size when the quote is the
  // last character or no closing quote follows, which leaves the position past the end.
  std::size_t behind = text.size();
  if (open + 1 < text.size()) {
    std::size_t from = open + 1;
    for (;;) {
      // Trace for `"a""b"x` with q = 1: the quote at index 2 is doubled and skipped. The one at 5
      // closes, giving content `a""b`, behind 6 and position 7, on x.
      const std::size_t quote = text.find('"', from);
      if (quote == std::string::npos) {
        content = text.substr(open + 1);
        break;
      }
      if (quote + 1 < text.size() && text[quote + 1] == '"') {
        from = quote + 2;  // a doubled quote continues the literal
        continue;
      }
      content = text.substr(open + 1, quote - open - 1);
      behind = quote + 1;
      break;
    }
  }
  ApplyTokenCase(content, s.settings.tz_string_case);
  // Backslashes are doubled first, so the backslashes added for doubled quotes and dollar signs
  // are not doubled again: `a""b` becomes `a\"b`. Case conversion happens before this step.
  if (s.settings.tz_conv_str == "P")
    content = ReplaceAll(ReplaceAll(ReplaceAll(content, "\\", "\\\\"), "\"\"", "\\\""), "$", "\\$");
  c.tokenText = s.settings.tz_strip_qmarks ? content : "\"" + content + "\"";
  c.tokenType = kString;
  c.position = static_cast<Pos>(behind) + 1;
  if (s.flags.debug) Trace("TZ: STRING=`" + c.tokenText + "`");
  c.endOfTextCount = 0;
}

void SeparatorToken(EngineState& s, Pos at, const SeparatorEntry& entry, bool whileBuilding) {
  TextCursor& c = s.cursor;
  c.tokenText.assign(c.text, static_cast<std::size_t>(at - 1), entry.text.size());
  ApplyTokenCase(c.tokenText, s.settings.tz_separator_case);
  c.tokenType = kSeparator;
  c.position = at + static_cast<Pos>(entry.text.size());
  c.endOfTextCount = 0;
  if (!s.flags.debug) return;
  // tokenText may be case-converted by now, so the trace cuts the matched characters again from
  // the text.
  const std::string matched = c.text.substr(static_cast<std::size_t>(at - 1), entry.text.size());
  std::string line = "TZ: SEP=`" + matched.substr(0, 10) + " ...`(";
  AppendNumber(line, matched.empty() ? 0 : static_cast<unsigned char>(matched[0]));
  // whileBuilding is true only when the separator is the first character this call examined. Only
  // then is its event statement number traced.
  if (whileBuilding) {
    line += " ...); event =";
    AppendNumber(line, entry.statement);
  } else {
    line += " ...)";
  }
  Trace(line);
}

// Detailed debug: the entries that the first lookup of a call put into the
// list before it found its match (all of them when none matched).
void TraceActivated(const SeparatorList& list, std::int32_t match) {
  const std::size_t shown = match < 0 ? list.entries.size() : static_cast<std::size_t>(match);
  for (std::size_t k = 0; k < shown; ++k) {
    Trace("Activated IN THE LIST:");
    PrintEventStatement(list.entries[k].statement);
  }
}

void NativeSeparatorTrace(char character) {
  std::string line = "TZ: NSEP=`";
  line += character;
  line += "`=";
  AppendNumber(line, static_cast<unsigned char>(character));
  Trace(line);
}

// Runs once per character of the text; yields once per token and once per
// 64 characters scanned.
constexpr Pos kCharactersPerYield = 64;

void Scan(EngineState& s) {
  TextCursor& c = s.cursor;
  const std::string& text = c.text;
  const bool strings = s.settings.recongnize_strings;
  const bool native = s.settings.native_separators;
  // The separator list is fetched on the first character that reaches the lookup, so a call that
  // ends at a quote never asks for it.
  const SeparatorList* separators = nullptr;
  Pos i = c.position;
  Yield();
  for (;;) {
    const Pos length = static_cast<Pos>(text.size());
    // Past the end, the characters from the position to i - 1 are the token. With none, the
    // end-of-text handling runs.
    if (i > length) {
      if (i > c.position) Word(s, i);
      else EndOfText(s);
      return;
    }
    // i is 1-based, so the yields fall on positions 64, 128 and so on.
    if (i % kCharactersPerYield == 0) Yield();
    const char character = text[static_cast<std::size_t>(i - 1)];
    // A quote ends a pending word without being consumed, so the next call reads the literal.
    if (strings && character == '"') {
      if (i > c.position) Word(s, i);
      else StringLiteral(s, i);
      return;
    }
    const bool firstLookup = separators == nullptr;
    if (firstLookup) separators = &ActiveSeparators(s);
    // Most characters start no separator: their empty bucket is seen here.
    const std::int32_t match = separators->byFirstByte[static_cast<unsigned char>(character)].empty()
                                   ? -1
                                   : MatchSeparator(*separators, text, static_cast<std::size_t>(i - 1));
    if (firstLookup && s.flags.detailedDebug) TraceActivated(*separators, match);
    // Listed separators are checked before the native test, so a listed entry starting with a
    // space or control byte wins over skipping it.
    if (match >= 0) {
      if (i > c.position) Word(s, i);
      else SeparatorToken(s, i, separators->entries[static_cast<std::size_t>(match)], firstLookup);
      return;
    }
    // Native separators are bytes 0 to 32. Leading ones are skipped by moving the position itself,
    // so the token starts at the next other character. One behind a word only ends that word.
    if (native && static_cast<unsigned char>(character) < 33) {
      if (i > c.position) {
        Word(s, i);
        return;
      }
      if (s.flags.debug) NativeSeparatorTrace(character);
      ++c.position;
      if (c.position > length) {
        EndOfText(s);
        return;
      }
      i = c.position;
      continue;
    }
    ++i;
  }
}

void FindTokenSteps(EngineState& s, const std::string& upTo) {
  TextCursor& c = s.cursor;
  s.diag.statusLine.SetPosition(c.position);
  if (s.flags.debug) Trace(s.diag.statusLine);
  c.tokenText.clear();
  c.tokenType.clear();
  // On this path tokenStartPosition keeps the value of the previous token.
  if (c.position > static_cast<Pos>(c.text.size())) {
    EndOfText(s);
    return;
  }
  c.tokenStartPosition = c.position;
  // A position below 1 (set through "pos") cannot be read, as the host's read fails.
  if (c.position < 1) RaiseInvalidCall();
  // A non-empty upTo takes precedence over each_char_is_separator, which takes precedence over the
  // scan.
  if (!upTo.empty()) UpTo(s, upTo);
  else if (s.settings.each_char_is_separator) EachCharSeparator(s);
  else Scan(s);
}

}  // namespace

void FindToken(EngineState& s, const std::string& upTo) {
  // Once flags.endOfText is set, the token text and type stay as the previous call left them.
  if (s.flags.endOfText) return;
  try {
    // upTo may be the token text itself, which this call overwrites.
    FindTokenSteps(s, &upTo == &s.cursor.tokenText ? std::string(upTo) : upTo);
  } catch (...) {
    // Any exception, the invalid-position one included, is saved and reported here and not passed
    // to the caller.
    const EngineError error = CaughtError();
    SaveError(error.number(), error.description());
    DirectReport(error.number(), error.description(), s.diag.statusLine, "Find Token");
  }
}

}  // namespace tralvex
