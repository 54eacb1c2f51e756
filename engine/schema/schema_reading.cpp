/*
 * Walks a schema text item by item: statements with their nest lists, clauses with their event
 * patterns, actions, comments, immediate actions and program blocks. It advances one shared
 * position and hands each find, and each span it marks, to a SchemaReadingHost. NextSchemaChar,
 * ReadSchemaChar, SkipBetweenItems and SkipSchemaLines move between items and run the immediate
 * actions they meet; ParseCluster cuts out one cluster. Statements drives Clauses, Actions and
 * OneAction. SpansHost reruns the same walk without running commands, to find restart points and
 * the spans an editor colours.
 */
#include "engine/schema/schema_reading.h"

#include <algorithm>
#include <utility>

#include "engine/base/errors.h"
#include "engine/runtime/escapes.h"
#include "engine/schema/schema_chars.h"

namespace tralvex {

namespace {

// Alphabet marks are whole texts; ReadQuotedString gets only their first byte, or '\0' for an
// empty entry.
char FirstOf(const std::string& mark) { return mark.empty() ? '\0' : mark[0]; }

// LF is left out: the callers report a line end instead of stepping over it.
bool IsBlankOrCr(int c) { return c == ' ' || c == '\r' || c == '\t'; }

// A lone "." or ".." ends at a blank, tab, line end or the end of the text.
bool EndsLoneDots(int c) { return c == kNoChar || IsItemEnd(c); }

// Kinds that start inside a cluster's span; the sort in ReadSchemaSpans uses them to put the
// enclosing span first when two spans start at the same position.
bool IsInner(SchemaSpanKind kind) {
  return kind == SchemaSpanKind::kQuoted || kind == SchemaSpanKind::kEscape || kind == SchemaSpanKind::kUnterminated;
}

// The first four parts and their modes fill the fixed arrays; a fifth and later part goes to
// extraParts without a mode, while count counts every part. Modes: "p" bare, "P" quoted, "V"
// quoted with something to expand.
void AddPart(Cluster& cluster, std::string text, const char* mode) {
  if (cluster.count < 4) {
    cluster.parts[static_cast<std::size_t>(cluster.count)] = std::move(text);
    cluster.modes[static_cast<std::size_t>(cluster.count)] = mode;
  } else {
    cluster.extraParts.push_back(std::move(text));
  }
  ++cluster.count;
}

// The immediate action's position holds while the action runs, also when
// it fails.
class ImmediateScope {
 public:
  ImmediateScope(SchemaReadingHost& host, Pos position) : host_(host) { host_.ImmediateBegin(position); }
  ~ImmediateScope() { host_.ImmediateEnd(); }
  ImmediateScope(const ImmediateScope&) = delete;
  ImmediateScope& operator=(const ImmediateScope&) = delete;

 private:
  SchemaReadingHost& host_;
};

}  // namespace

// Same test as CharAt in schema_chars.h, but on the text this reading was given.
int SchemaReading::CharAt(Pos position) const {
  if (position < 1 || position > static_cast<Pos>(text_.size())) return kNoChar;
  return static_cast<unsigned char>(text_[static_cast<std::size_t>(position - 1)]);
}

// Onto the next LF; false (the position kept) when none follows.
bool SchemaReading::SkipToLineEnd() {
  // pos_ is 1-based, so its index is pos_-1; the position lands on the LF itself, not behind it.
  // Example: in "ab\ncd" from position 1 the LF is at offset 2, so pos_ becomes 3.
  const std::size_t from = pos_ < 1 ? 0 : static_cast<std::size_t>(pos_ - 1);
  if (from >= text_.size()) return false;
  const std::size_t found = text_.find('\n', from);
  if (found == std::string::npos) return false;
  pos_ = static_cast<Pos>(found) + 1;
  return true;
}

// The codes 10, 13 and 9 equal LF, CR and tab; NextSchemaChar steps over CR and tab and turns LF
// into kReadLineEnd, so a returned code is never a raw one of these.
ReadResult SchemaReading::ResultOf(int code) const {
  if (code == kReadStop) return {"", true};
  if (code == kReadEnd) return {"", false};
  return {std::string(1, static_cast<char>(code)), false};
}

// The character at the position once the immediate actions standing there
// have run (the reading yields before each look); `ended` is the result of
// an immediate action that ends the reading, else kImmediateDone.
SchemaReading::AfterImmediate SchemaReading::RunImmediateActions() {
  for (;;) {
    host_.Yield();
    const int c = Current();
    // An immediate action moves the position past itself; the loop looks again in case another
    // immediate mark follows.
    if (!IsMark(c, marks_.Immidiate)) return {c, kImmediateDone};
    const int r = ImmediateAction();
    if (r != kImmediateDone) return {kNoChar, r};
  }
}

int SchemaReading::NextSchemaChar() {
  for (;;) {
    const auto [c, ended] = RunImmediateActions();
    // An end marker or stop from an immediate action ends the call without moving the position
    // further.
    if (ended == kImmediateEndMarker) return kReadEnd;
    if (ended == kImmediateStop) return kReadStop;
    if (IsBlankOrCr(c)) {
      ++pos_;
      continue;
    }
    if (c == kNoChar) {
      // Parked past the end, every later look sees kNoChar.
      pos_ = static_cast<Pos>(text_.size()) + 1;
      return kReadEnd;
    }
    if (IsMark(c, marks_.Comment)) {
      const Pos mark = pos_;
      // With no LF behind the comment it runs to the end of the text and the position stays on its
      // mark.
      if (!SkipToLineEnd()) {
        Mark(mark, static_cast<Pos>(text_.size()) + 1, SchemaSpanKind::kComment);
        return kReadEnd;
      }
      Mark(mark, pos_, SchemaSpanKind::kComment);
      // Stepping past the LF makes the comment count as the line end.
      ++pos_;
      return kReadLineEnd;
    }
    if (c == '\n') {
      ++pos_;
      return kReadLineEnd;
    }
    // Any other character is returned with the position still on it, so the caller parses the item
    // from there.
    return c;
  }
}

ReadResult SchemaReading::ReadSchemaChar() {
  const int r = NextSchemaChar();
  if (r == kReadLineEnd) {
    --pos_;  // the line end is seen again by the caller
    return {"\n", false};
  }
  return ResultOf(r);
}

int SchemaReading::SkipSchemaLines() {
  int r;
  // Empty and comment-only lines are skipped; the position ends on the first significant
  // character, or where NextSchemaChar left it at the end or a stop.
  do {
    r = NextSchemaChar();
  } while (r == kReadLineEnd);
  return r;
}

ReadResult SchemaReading::SkipBetweenItems() {
  for (;;) {
    const auto [c, ended] = RunImmediateActions();
    // An end marker is reported as a stop here, like a stop.
    if (ended != kImmediateDone) return {"", true};
    // A line starting with a blank or tab continues the statement: its first significant character
    // starts the next clause, and a line of only blanks is passed.
    if (c == ' ' || c == '\t') {
      ++pos_;
      const int r = NextSchemaChar();
      if (r == kReadLineEnd) continue;
      return ResultOf(r);
    }
    if (c == '\n') {
      ++pos_;
      continue;
    }
    if (c == '\r' || IsMark(c, marks_.Comment)) {
      // Without a line end only c is stepped over.
      const Pos from = pos_;
      // For a CR the comment span starts behind it, so "\r\n" marks nothing while "\rxx\n" marks
      // the two x's; the ++pos_ below steps over the LF.
      const Pos skippedFrom = c == '\r' ? from + 1 : from;
      if (SkipToLineEnd() && pos_ > skippedFrom) Mark(skippedFrom, pos_, SchemaSpanKind::kComment);
      // When no LF follows, only the comment mark itself is marked.
      if (pos_ == from && c != '\r') Mark(from, from + 1, SchemaSpanKind::kComment);
      ++pos_;
      continue;
    }
    // Any other character at the start of a line, and the end of the text, ends the statement: an
    // empty character without a stop.
    return {"", false};
  }
}

// Runs no immediate actions. A returned "\n" leaves the position on an LF, whether a comment was
// skipped or the line simply ended.
std::string SchemaReading::SkipBlanks() {
  for (;;) {
    const int c = Current();
    if (IsBlankOrCr(c)) {
      host_.Yield();
      ++pos_;
      continue;
    }
    if (c == kNoChar) return {};
    if (IsMark(c, marks_.Comment)) {
      const Pos mark = pos_;
      const bool lineEnd = SkipToLineEnd();
      Mark(mark, lineEnd ? pos_ : static_cast<Pos>(text_.size()) + 1, SchemaSpanKind::kComment);
      return lineEnd ? "\n" : "";
    }
    return std::string(1, static_cast<char>(c));
  }
}

std::string SchemaReading::SkipBlankLines() {
  for (;;) {
    std::string c = SkipBlanks();
    if (c != "\n") return c;
    host_.Yield();
    // Steps over the LF that SkipBlanks left the position on.
    ++pos_;
  }
}

// Reads the parts from the current position; the position ends on the first
// character not taken.
void SchemaReading::ReadParts(Cluster& cluster, char separator) {
  const Pos length = static_cast<Pos>(text_.size());
  // find_first_of is given five characters, so the trailing '\0' is not searched for.
  const char stops[] = {' ', '\t', '\r', '\n', separator, '\0'};
  Pos p = pos_;
  for (;;) {
    host_.Yield();
    // Only reached after a separator that ends the text, since ParseCluster checks the first
    // position: "a" plus a final separator gives the parts "a" and "".
    if (p > length) {
      AddPart(cluster, "", "p");
      break;
    }
    // A bare part runs to the first blank, tab, CR, LF or separator; two separators in a row give
    // an empty part between them, and a separator before a blank gives an empty last part.
    if (!IsMark(CharAt(p), marks_.TextStringEsc)) {
      const std::size_t from = static_cast<std::size_t>(p - 1);
      const std::size_t stop = text_.find_first_of(stops, from, 5);
      if (stop == std::string::npos) {
        AddPart(cluster, text_.substr(from), "p");
        p = length + 1;
        break;
      }
      AddPart(cluster, text_.substr(from, stop - from), "p");
      p = static_cast<Pos>(stop) + 1;
      if (text_[stop] != separator) break;  // the blank or line end stays
      ++p;
      continue;
    }
    std::vector<std::pair<Pos, Pos>> escapes;
    // Reading starts behind the opening mark; escapes collects the spans of the escapes and
    // variable references met.
    QuotedString quoted = ReadQuotedString(text_, p + 1, FirstOf(marks_.EscInText), FirstOf(marks_.Variable),
                                           FirstOf(marks_.TextStringEsc), {host_.QuotedTextYields(), &escapes});
    // end is the position behind the quoted part and at least the one behind the opening mark, so
    // the loop always moves forward.
    const Pos end = std::max(quoted.endPosition + 1, p + 1);
    const auto first = text_.begin() + (p - 1);
    const auto last = text_.begin() + (end - 1);
    // A quoted part that swallows a line end is marked unterminated as a whole, and its escapes
    // are left unmarked.
    const bool overLines = std::find(first, last, '\n') != last;
    Mark(p, end, overLines ? SchemaSpanKind::kUnterminated : SchemaSpanKind::kQuoted);
    if (!overLines)
      for (const auto& [from, to] : escapes) Mark(from, to, SchemaSpanKind::kEscape);
    AddPart(cluster, std::move(quoted.value), quoted.needsExpansion ? "V" : "P");
    p = end;
    // Another part follows only when the separator stands right behind the quoted part.
    if (CharAt(p) != static_cast<unsigned char>(separator)) break;
    ++p;
  }
  pos_ = p;
}

Cluster SchemaReading::ParseCluster(char separator) {
  Cluster cluster;
  const int c = Current();
  // At the end of the text or at a blank, tab, CR or LF the cluster stays empty (count 0), which
  // callers read as a lone mark.
  if (c == kNoChar || IsItemEnd(c)) return cluster;
  try {
    ReadParts(cluster, separator);
  } catch (...) {
    throw CaughtError().WithContext("when parsing Cluster.");
  }
  return cluster;
}

int SchemaReading::ImmediateAction() {
  const Pos at = pos_;
  const ImmediateScope scope(host_, at);
  // Steps over the immediate mark so the cluster is read from behind it.
  ++pos_;
  const Cluster cluster = ParseCluster(Alphabet::kClusterSeparator);
  // A mark with nothing behind it is the end marker; with the default hook the reading ends, or
  // stops if the end of the text was already set.
  if (cluster.count == 0) {
    Mark(at, at + 1, SchemaSpanKind::kEndMarker);
    return host_.EndMarker();
  }
  Mark(at, pos_, SchemaSpanKind::kImmediate);
  // Only a first part of "program" opens a block; any other cluster goes to the host as a command.
  if (cluster.parts[0] == "program") return ProgramBlock(at, cluster.parts[0]);
  return host_.Command(cluster);
}

// Each line of the block becomes a command action of the statement compiled last.
int SchemaReading::ProgramBlock(Pos opened, const std::string& name) {
  // Lines are read with SkipBlankLines and ParseCluster, which run no immediate actions, so
  // immediate marks inside the block stay part of its lines.
  host_.ProgramBlock(name);
  for (;;) {
    if (host_.StepGate()) return kImmediateStop;
    // The text ended before "end_program".
    if (SkipBlankLines().empty()) {
      host_.ProgramBlockUnended(opened);
      return kImmediateStop;
    }
    const Pos at = pos_;
    host_.ActionAt(at);
    const Cluster line = ParseCluster(Alphabet::kClusterSeparator);
    if (line.count == 0) {
      host_.EmptyProgramLine();
      return kImmediateStop;
    }
    const bool end = line.parts[0] == "end_program";
    Mark(at, pos_, end ? SchemaSpanKind::kImmediate : SchemaSpanKind::kAction);
    host_.ProgramLine(line);
    if (end) break;
  }
  // The block counts as done unless the host reports the end of the text.
  return host_.EndOfText() ? kImmediateStop : kImmediateDone;
}

void SchemaReading::Statements(bool inStatement) {
  // A restart inside a statement reads its remaining clauses first.
  if (inStatement && Clauses() == ClauseEnd::kStop) return;
  while (!host_.EndOfText()) {
    // Each statement start is offered before blank lines are skipped, so a restart point lies
    // before them.
    host_.BeforeStatement(pos_);
    const int r = SkipSchemaLines();
    if (r == kReadStop) return;
    if (r == kReadEnd) {
      host_.SetEndOfText();
      return;
    }
    const Pos at = pos_;
    host_.NestListAt(at);
    const Cluster list = ParseCluster(Alphabet::kNestListSeparator);
    Mark(at, pos_, SchemaSpanKind::kNestList);
    host_.NestList(list);
    // Only a stop leaves; kEndStatement goes on with the next statement.
    if (Clauses() == ClauseEnd::kStop) return;
  }
}

// Clauses of one statement; kEndStatement when the next line starts a new one.
ClauseEnd SchemaReading::Clauses() {
  for (;;) {
    if (host_.StepGate()) return ClauseEnd::kStop;
    host_.BeforeClause(pos_);
    // The first clause sits behind a blank on the nest list's line, later ones on lines that begin
    // with a blank or tab.
    const ReadResult start = SkipBetweenItems();
    if (start.stop) return ClauseEnd::kStop;
    if (start.character.empty()) return ClauseEnd::kEndStatement;
    const Pos at = pos_;
    host_.Clause(at);
    const Cluster pattern = ParseCluster(Alphabet::kClusterSeparator);
    Mark(at, pos_, SchemaSpanKind::kEventPattern);
    host_.EventPattern(pattern);
    // The host is told that actions are being read for the span between these two calls.
    host_.ReadingActions(true);
    const ClauseEnd end = Actions();
    host_.ReadingActions(false);
    if (end != ClauseEnd::kNextClause) return end;
    host_.ClauseRead();
  }
}

// The actions of a clause up to the end of its line.
ClauseEnd SchemaReading::Actions() {
  for (;;) {
    host_.BeforeAction(pos_);
    // A gate ends only the clause; a gate that stays closed, as in SpansHost, is seen again at the
    // top of Clauses, which then stops.
    if (host_.StepGate()) return ClauseEnd::kNextClause;
    const ReadResult next = ReadSchemaChar();
    if (next.stop) return ClauseEnd::kStop;
    // The end of the text and the line end both close the clause; the position steps over the LF
    // that ReadSchemaChar left it on.
    if (next.character.empty() || next.character == "\n") {
      if (pos_ <= static_cast<Pos>(text_.size())) ++pos_;
      return ClauseEnd::kNextClause;
    }
    // OneAction returns a value only to stop or to end the statement.
    if (auto end = OneAction(static_cast<unsigned char>(next.character[0]))) return *end;
  }
}

// One action by the character c at the position: its kind and cluster.
// nullopt: go on with the next action.
std::optional<ClauseEnd> SchemaReading::OneAction(int c) {
  for (;;) {
    const Pos at = pos_;
    host_.ActionAt(at);
    // Nest-change marks: the mark is stepped over and a nest list follows.
    if (IsMark(c, marks_.StateEsc) || IsMark(c, marks_.ShiftUp) || IsMark(c, marks_.ShiftDown)) {
      ++pos_;
      const Cluster list = ParseCluster(Alphabet::kNestListSeparator);
      Mark(at, pos_, SchemaSpanKind::kAction);
      host_.NestChange(c, list);
      return std::nullopt;
    }
    std::string kind;
    Cluster cluster;
    // An event, late-event or action mark gives the kind; the cluster is read from behind the
    // mark.
    if (IsMark(c, marks_.Event) || IsMark(c, marks_.LateEvent) || IsMark(c, marks_.Action)) {
      kind.assign(1, static_cast<char>(c));
      ++pos_;
      cluster = ParseCluster(Alphabet::kClusterSeparator);
    } else if (c == '.' && CharAt(pos_ + 1) == '.' && EndsLoneDots(CharAt(pos_ + 2))) {
      kind = marks_.LateEvent;
      cluster = TwoBareParts("", "-");
      pos_ += 2;
    } else if (c == '.' && EndsLoneDots(CharAt(pos_ + 1))) {
      kind = marks_.LateEvent;
      cluster = TwoBareParts("", "+");
      pos_ += 1;
    } else {
      // Without a mark the character itself starts the cluster of an action of the action kind.
      kind = marks_.Action;
      cluster = ParseCluster(Alphabet::kClusterSeparator);
    }
    Mark(at, pos_, SchemaSpanKind::kAction);
    // A lone event mark stands for the parts "" and "d", a lone late-event mark for "" and "a".
    if (cluster.count == 0) {
      if (kind == marks_.Event) {
        cluster = TwoBareParts("", "d");
      } else if (kind == marks_.LateEvent) {
        cluster = TwoBareParts("", "a");
      } else {
        // A lone action mark followed by more on its line, or by the end, gives "" and "n"; the
        // character read stays at the position and is read as the next action.
        const ReadResult more = ReadSchemaChar();
        if (more.stop) return ClauseEnd::kStop;
        if (more.character == "\n") {
          // The action mark ends its line: the clause goes on on the next one.
          const ReadResult next = SkipBetweenItems();
          if (next.stop) return ClauseEnd::kStop;
          if (next.character.empty()) return ClauseEnd::kEndStatement;
          c = static_cast<unsigned char>(next.character[0]);
          continue;
        }
        cluster = TwoBareParts("", "n");
      }
    }
    host_.Action(kind, cluster);
    return std::nullopt;
  }
}

namespace {

// Reads without running anything: immediate actions are only marked, the
// end of the text is the reading's own flag. With a limit, it notes the
// points where the reading may start again and stops behind the limit.
class SpansHost : public SchemaReadingHost {
 public:
  // With limit 0 it collects spans; with a limit it collects none and tracks only restart points.
  // Command and EndMarker keep the base defaults, so a command is skipped and a lone immediate
  // mark ends the reading.
  explicit SpansHost(Pos limit = 0) : limit_(limit) {}
  bool EndOfText() const override { return endOfText_; }
  void SetEndOfText() override { endOfText_ = true; }
  // Once a start past the limit was met, every gate stops the reading.
  bool StepGate() override { return passed_; }
  void Span(const SchemaSpan& span) override {
    if (limit_ == 0 && span.end > span.start) spans.push_back(span);
  }
  void BeforeStatement(Pos position) override { Point(position, false); }
  void BeforeClause(Pos position) override { Point(position, true); }

  std::vector<SchemaSpan> spans;
  // The last restart point at or before the limit; statement starts give inStatement false, clause
  // starts true.
  SchemaReadingPoint point;

 private:
  void Point(Pos position, bool inStatement) {
    if (limit_ == 0) return;
    if (position > limit_) {
      passed_ = true;
    } else {
      point = {position, false, inStatement};
    }
  }

  Pos limit_;
  bool endOfText_ = false;
  bool passed_ = false;
};

// The reading's position refers to from.position, a copy, so after Statements it holds where
// reading stopped; the rest from there becomes kSourceText.
void Read(const std::string& schemaFile, SpansHost& host, SchemaReadingPoint from) {
  const Alphabet marks;
  SchemaReading reading(schemaFile, from.position, marks, host);
  try {
    reading.Statements(from.inStatement);
    host.Span({from.position, static_cast<Pos>(schemaFile.size()) + 1, SchemaSpanKind::kSourceText});
  } catch (const EngineError&) {
    // The compiler stops at a failure inside the reading (a bad character
    // code in a quoted text): what follows is left unread.
  }
}

}  // namespace

std::size_t FreeTextEnd(const std::string& schemaFile) { return schemaFile.find("\\\\"); }

SchemaReadingPoint ReadingPointBefore(const std::string& schemaFile, Pos position) {
  const std::size_t freeTextEnd = FreeTextEnd(schemaFile);
  // freeTextEnd + 3 is the 1-based position behind the two backslashes, where the schema starts;
  // an earlier position lies in free text, the default point. Example: with the marker at offset
  // 2, the schema starts at position 5.
  if (freeTextEnd == std::string::npos || static_cast<Pos>(freeTextEnd) + 3 > position) return {};
  SpansHost host(position);
  host.point = {static_cast<Pos>(freeTextEnd) + 3, false, false};
  // host.point is passed by value, so the reading moves a copy while host.point records the points
  // met.
  Read(schemaFile, host, host.point);
  return host.point;
}

std::vector<SchemaSpan> ReadSchemaSpans(const std::string& schemaFile, const SchemaReadingPoint& from) {
  SpansHost host;
  // A start in free text reads the whole file: free text, the two-character marker, then the
  // schema behind it.
  if (from.freeText) {
    const Pos length = static_cast<Pos>(schemaFile.size());
    const std::size_t freeTextEnd = FreeTextEnd(schemaFile);
    if (freeTextEnd == std::string::npos) {
      host.Span({1, length + 1, SchemaSpanKind::kFreeText});
      return host.spans;
    }
    const Pos marker = static_cast<Pos>(freeTextEnd) + 1;
    host.Span({1, marker, SchemaSpanKind::kFreeText});
    host.Span({marker, marker + 2, SchemaSpanKind::kEndMarker});
    Read(schemaFile, host, {marker + 2, false, false});
  } else {
    Read(schemaFile, host, from);
  }
  std::stable_sort(host.spans.begin(), host.spans.end(), [](const SchemaSpan& a, const SchemaSpan& b) {
    if (a.start != b.start) return a.start < b.start;
    // Cluster spans are marked after the spans inside them, so at equal starts an enclosing span
    // is moved first; stable, so a quoted span stays before an escape at its start.
    return !IsInner(a.kind) && IsInner(b.kind);
  });
  return host.spans;
}

std::vector<std::optional<SchemaSpanKind>> InnermostKinds(const std::vector<SchemaSpan>& spans, std::size_t length) {
  std::vector<std::optional<SchemaSpanKind>> kinds(length);
  for (const SchemaSpan& span : spans) {
    // Later spans overwrite earlier ones, so with the sorted order the innermost kind wins; starts
    // below 1 count as 1 and ends are cut at length. Example: span [3, 6) sets indices 2 to 4.
    const auto from = static_cast<std::size_t>(std::max<Pos>(span.start, 1) - 1);
    const auto to = std::min(static_cast<std::size_t>(std::max<Pos>(span.end, 1) - 1), length);
    for (std::size_t i = from; i < to; ++i) kinds[i] = span.kind;
  }
  return kinds;
}

}  // namespace tralvex
