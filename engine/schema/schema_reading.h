#pragma once

// The one reading of a schema text: statements, clauses, clusters, actions,
// comments and immediate actions, walked as the compiler reads them. What
// the reading finds is handed to a host: the compiler's host builds the
// compiled schema and runs the immediate actions; the spans host only
// records where each kind of text stands, so that what an editor colours is
// what the compiler reads. The reading itself changes nothing but its
// position.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/engine_state.h"
#include "engine/schema/cluster.h"

namespace tralvex {

inline constexpr int kReadLineEnd = 10;
inline constexpr int kReadEnd = 13;
inline constexpr int kReadStop = 9;

inline constexpr int kImmediateDone = 0;
inline constexpr int kImmediateEndMarker = 1;
inline constexpr int kImmediateStop = 2;

struct ReadResult {
  std::string character;  // the significant character, LF, or empty
  bool stop = false;
};

enum class ClauseEnd {
  kNextClause,    // the clause ended with its line
  kEndStatement,  // a continued line did not start with a blank
  kStop,          // a stop: leave both loops
};

enum class SchemaSpanKind : std::uint8_t {
  kFreeText,      // before the "\\" that starts the compiler
  kEndMarker,     // that "\\", and a lone immediate mark
  kComment,       // a comment, or the rest of a line the reading skips
  kNestList,
  kEventPattern,
  kAction,        // an action of a clause, or a line of a program block
  kImmediate,     // an immediate action (and "end_program")
  kQuoted,        // a quoted part closed on its line
  kEscape,        // an escape or variable reference inside a quoted part
  kUnterminated,  // a quoted part that runs over a line end: what it swallows
  kSourceText,    // behind the end of the schema: text to convert, or unread
};

// 1-based positions [start, end) of the text read. Spans nest: a quoted
// part lies inside its cluster's span, an escape inside its quoted part.
struct SchemaSpan {
  Pos start = 0;
  Pos end = 0;
  SchemaSpanKind kind = SchemaSpanKind::kFreeText;
};

// What the reading meets, in order; each hook may raise an engine error,
// which ends the reading. The defaults do nothing.
class SchemaReadingHost {
 public:
  virtual ~SchemaReadingHost() = default;

  virtual bool QuotedTextYields() const { return false; }
  virtual void Yield() {}
  virtual bool StepGate() { return false; }
  virtual bool EndOfText() const = 0;
  virtual void SetEndOfText() = 0;
  virtual void Span(const SchemaSpan& /*span*/) {}

  virtual void BeforeStatement(Pos /*position*/) {}
  virtual void NestListAt(Pos /*position*/) {}
  virtual void NestList(const Cluster& /*list*/) {}
  virtual void BeforeClause(Pos /*position*/) {}
  virtual void Clause(Pos /*position*/) {}
  virtual void EventPattern(const Cluster& /*pattern*/) {}
  virtual void ClauseRead() {}
  virtual void ReadingActions(bool /*reading*/) {}
  virtual void BeforeAction(Pos /*position*/) {}
  virtual void ActionAt(Pos /*position*/) {}
  // A nest change at the mark c with its list of states.
  virtual void NestChange(int /*c*/, const Cluster& /*list*/) {}
  // An action of `kind` (an alphabet mark) with its cluster as written, or
  // as the reading supplies it for a lone mark or lone dots.
  virtual void Action(const std::string& /*kind*/, Cluster& /*cluster*/) {}

  // An immediate action at `position` runs until ImmediateEnd.
  virtual void ImmediateBegin(Pos /*position*/) {}
  virtual void ImmediateEnd() {}
  virtual int EndMarker() { return EndOfText() ? kImmediateStop : kImmediateEndMarker; }
  virtual int Command(const Cluster& /*cluster*/) { return EndOfText() ? kImmediateStop : kImmediateDone; }
  virtual void ProgramBlock(const std::string& /*name*/) {}
  // Each program-block line, "end_program" included.
  virtual void ProgramLine(const Cluster& /*line*/) {}
  // The block opened at `opened` has no "end_program"; a line without parts.
  virtual void ProgramBlockUnended(Pos /*opened*/) {}
  virtual void EmptyProgramLine() {}
};

// Reads `text` from `position` (both may be changed by the host's immediate
// actions; they are looked at afresh each time) with the marks of `marks`.
class SchemaReading {
 public:
  SchemaReading(const std::string& text, Pos& position, const Alphabet& marks, SchemaReadingHost& host)
      : text_(text), pos_(position), marks_(marks), host_(host) {}

  // The statements up to the end of the schema; `inStatement`: the reading
  // starts where a clause of the statement at hand may start.
  void Statements(bool inStatement = false);

  // A character code (left at the position), kReadLineEnd, kReadEnd or kReadStop.
  int NextSchemaChar();
  ReadResult ReadSchemaChar();
  ReadResult SkipBetweenItems();
  int SkipSchemaLines();
  // Blanks and comments of one line; the next character, LF, or empty at the end.
  std::string SkipBlanks();
  // Blanks, comments and line ends; the next character, or empty at the end.
  std::string SkipBlankLines();
  // One cluster at the position; the position ends behind it.
  Cluster ParseCluster(char separator);
  // The immediate action at the position (on its mark).
  int ImmediateAction();

 private:
  struct AfterImmediate {
    int c;
    int ended;
  };

  int CharAt(Pos position) const;
  int Current() const { return CharAt(pos_); }
  bool SkipToLineEnd();
  void Mark(Pos start, Pos end, SchemaSpanKind kind) { host_.Span({start, end, kind}); }
  AfterImmediate RunImmediateActions();
  ReadResult ResultOf(int code) const;
  void ReadParts(Cluster& cluster, char separator);
  ClauseEnd Clauses();
  ClauseEnd Actions();
  std::optional<ClauseEnd> OneAction(int c);
  int ProgramBlock(Pos opened, const std::string& name);

  const std::string& text_;
  Pos& pos_;
  const Alphabet& marks_;
  SchemaReadingHost& host_;
};

// Where the free text of a schema file ends: the 0-based offset of its
// first "\\", or npos.
std::size_t FreeTextEnd(const std::string& schemaFile);

// Where a reading of a schema file may start again and find what a reading
// from its start finds: the start of the file (its free text), of a
// statement, or of a clause of the statement at hand.
struct SchemaReadingPoint {
  Pos position = 1;
  bool freeText = true;
  bool inStatement = false;
};

// The last such point at or before `position`.
SchemaReadingPoint ReadingPointBefore(const std::string& schemaFile, Pos position);

// The spans of a schema file read as its first run reads it, with the
// default marks and without running any immediate action: the free text,
// its "\\", the schema, and the text behind the schema's end; from `from`
// on. Sorted by start, an enclosing span before the spans inside it.
std::vector<SchemaSpan> ReadSchemaSpans(const std::string& schemaFile, const SchemaReadingPoint& from = {});

// The innermost kind at every character of a text of `length` characters
// (index 0 for position 1); characters in no span get nullopt.
std::vector<std::optional<SchemaSpanKind>> InnermostKinds(const std::vector<SchemaSpan>& spans, std::size_t length);

}  // namespace tralvex
