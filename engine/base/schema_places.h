#pragma once

// Where the compiled schema was written: a side table filled while a schema
// compiles, read only by diagnostics (never by a run).

#include <cstdint>
#include <string>
#include <vector>

namespace tralvex {

// A place in a schema file; file 0 means unknown (the engine's built-in text).
struct SourcePlace {
  std::int32_t file = 0;  // index into SchemaPlaces::files
  std::int32_t line = 0;  // 1-based
  std::int32_t column = 0;
};

// A quoted text that runs over line ends: opened at `opened`, `lines` line
// ends inside it.
struct LongQuote {
  SourcePlace opened;
  std::int32_t lines = 0;
  std::int32_t closingLine = 0;
  bool closed = false;  // a closing quote was found
};

// A stretch of the text being compiled that comes from one file (file 0: a
// text of no file).
struct SourcePiece {
  std::int64_t start = 1;   // first position in the current text
  std::int64_t length = 0;
  std::int32_t file = 0;
  std::int64_t offset = 0;  // 0-based offset of `start` in that file
  std::vector<std::string> includes;  // the files that INCL'd it, outermost first, and its own
};

// How deep INCL'd files may nest in a schema.
inline constexpr std::size_t kMaxIncludeDepth = 100;

struct SchemaPlaces {
  std::vector<std::string> files{""};                     // 1-based names, as the engine read them
  std::vector<std::vector<std::int64_t>> lineStarts{{}};  // per file, 0-based offsets of its lines (while compiling)
  std::vector<SourcePiece> pieces;                        // only while compiling
  bool mapping = false;
  std::int64_t actionStart = 0;  // where the action being compiled began
  std::int64_t partStart = 0;    // where the nest list, pattern or action being compiled began
  SourcePlace nestListStart;     // the nest list of the statement being compiled

  // By event-statement number and action row, like the compiled tables.
  std::vector<SourcePlace> nestLists{SourcePlace{}};
  std::vector<SourcePlace> clauses{SourcePlace{}};
  std::vector<SourcePlace> actions{SourcePlace{}};

  // What the compiler noticed on the way.
  std::vector<std::int32_t> orphanTargets;      // action rows whose target state had no statements
  std::vector<std::string> orphanNames;         // the names as written, beside orphanTargets
  std::vector<SourcePlace> clauseLikeNestLists; // column-0 lines that look like a clause
  std::vector<SourcePlace> unknownImmediates;   // immediate commands that nothing took
  std::vector<std::string> unknownImmediateNames;  // their names, beside unknownImmediates
  std::vector<LongQuote> longQuotes;
};

}  // namespace tralvex

namespace tralvex {

// Starts mapping the current text, read from `file` ("" for a text of no
// file), for a compilation; EndSchemaPlaces stops it.
void BeginSchemaPlaces(const std::string& file);
void EndSchemaPlaces();
// Why INCL of `file` at position `at` of the current text must not be made
// while a schema compiles: `file` is one of those that INCL'd the text there
// (an include cycle), or the includes nest too deep. Empty when it may.
std::string InclusionRefusal(std::int64_t at, const std::string& file);
// INCL replaced positions [from, to) of the current text by the whole of
// `text`, read from `file`. Ignored while no schema compiles.
void NoteInclusion(std::int64_t from, std::int64_t to, const std::string& file, const std::string& text);
// The file the current text was read from; empty for a text of no file.
std::string CurrentTextFile();
// The file, line and column of a position of the current text; file 0 when
// unknown.
SourcePlace PlaceAt(std::int64_t position);

// The compiler's marks: a nest list begins, a clause begins (its event
// statement was just added), an action begins, an action row was added.
void NoteNestListStart(std::int64_t position);
void NoteClauseStart(std::int64_t position);
void NoteActionStart(std::int64_t position);
// Where the immediate action or program block being run began.
void NotePartStart(std::int64_t position);
void NoteActionAdded(std::int32_t row);
// A quoted text from the quote at `opened` to the position `closed` of its
// closing quote (or the end of the text).
void NoteQuotedText(std::int64_t opened, std::int64_t closed);
// A target state replaced by "-n" because no statement is written for it.
void NoteOrphanTarget(std::int32_t row, const std::string& name);
// The immediate command being run (named `name`) is neither an operation
// nor a setting: it did nothing.
void NoteUnknownImmediateCommand(const std::string& name);

}  // namespace tralvex
