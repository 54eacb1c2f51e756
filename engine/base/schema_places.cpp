/*
 * While a schema compiles, maps positions in the current text to file, line and column, and
 * records where statements, clauses and actions began for diagnostics. The text is split into
 * pieces, each tied to a file and an offset in that file. BeginSchemaPlaces starts with one piece,
 * NoteInclusion splits pieces where INCL splices in another file, and EndSchemaPlaces drops the
 * pieces and the line tables. A nest list start is held until the next clause start stores it
 * under the statement number.
 */
#include "engine/base/schema_places.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "common/paths.h"
#include "engine/base/engine_state.h"

namespace tralvex {

namespace {

SchemaPlaces& Places() { return State().places; }

// Line starts are the 0-based offsets after each LF, so "ab\ncd" gives {0, 3}. Because files
// begins with an empty entry, the first file added gets index 1.
std::int32_t AddFile(const std::string& name, const std::string& text) {
  SchemaPlaces& places = Places();
  std::vector<Pos> starts{0};
  for (std::size_t i = 0; i < text.size(); ++i)
    if (text[i] == '\n') starts.push_back(static_cast<Pos>(i) + 1);
  places.files.push_back(name);
  places.lineStarts.push_back(std::move(starts));
  return static_cast<std::int32_t>(places.files.size()) - 1;
}

// A line at column 0 starts a statement; beginning like a clause (a lone
// mark, a quoted pattern, punctuation, or a word with a cluster separator)
// it was most likely meant as one.
bool LooksLikeClause(Pos position) {
  const std::string& text = State().cursor.text;
  const Alphabet& alphabet = State().alphabet;
  const auto at = static_cast<std::size_t>(position - 1);
  if (at >= text.size()) return false;
  const auto c = static_cast<unsigned char>(text[at]);
  const auto is = [c](const std::string& mark) { return mark.size() == 1 && static_cast<unsigned char>(mark[0]) == c; };
  if (c == static_cast<unsigned char>(Alphabet::kClusterSeparator) || is(alphabet.TextStringEsc) || is(alphabet.Action)) {
    return true;
  }
  // Punctuation that can appear inside names does not count as a clause start.
  if (std::ispunct(c) != 0 && c != '-' && c != '_' && c != '*' && c != '@' && c != '$' && c != '#') return true;
  const std::size_t end = text.find_first_of(" \t\r\n,", at);
  // Otherwise the first word, up to a blank, line end or comma, decides: it looks like a clause if
  // it holds a cluster separator.
  return text.substr(at, end == std::string::npos ? std::string::npos : end - at).find(Alphabet::kClusterSeparator) !=
         std::string::npos;
}

template <typename T>
void SetAt(std::vector<T>& table, std::int32_t index, const T& value) {
  // Negative indexes are ignored. The table grows with default entries, so rows can be set in any
  // order.
  if (index < 0) return;
  if (table.size() <= static_cast<std::size_t>(index)) table.resize(static_cast<std::size_t>(index) + 1);
  table[static_cast<std::size_t>(index)] = value;
}

const SourcePiece* PieceAt(Pos position) {
  for (const SourcePiece& piece : Places().pieces)
    if (position >= piece.start && position < piece.start + piece.length) return &piece;
  return nullptr;
}

bool SameFile(const std::string& a, const std::string& b) {
  if (a.empty() || b.empty()) return false;
  std::error_code ec;
  // A failed equivalence check only sets ec, and the two paths then count as different files.
  return a == b || std::filesystem::equivalent(a, b, ec);
}

std::string LastName(const std::string& path) { return std::filesystem::path(path).filename().string(); }

std::int32_t LineOf(const std::vector<Pos>& starts, Pos offset) {
  return static_cast<std::int32_t>(std::upper_bound(starts.begin(), starts.end(), offset) - starts.begin());
}

}  // namespace

std::string CurrentTextFile() {
  const UnitNames& unit = State().unit;
  return unit.p_file.empty() ? std::string() : ConcatPath(unit.currentSourceFolder, unit.p_file);
}

void BeginSchemaPlaces(const std::string& file) {
  SchemaPlaces& places = Places();
  places.pieces.clear();
  places.mapping = true;
  places.partStart = 0;
  const std::string& text = State().cursor.text;
  // The single piece spans one past the end of the text, so a position just after the last
  // character still maps.
  places.pieces.push_back(SourcePiece{1, static_cast<Pos>(text.size()) + 1, file.empty() ? 0 : AddFile(file, text), 0, {file}});
}

// The places are resolved as they are noted, so the line tables go with the
// compilation (a schema that compiles every text would otherwise keep them all).
void EndSchemaPlaces() {
  SchemaPlaces& places = Places();
  places.pieces.clear();
  places.mapping = false;
  // Swapping with empty vectors frees their memory. The file names stay, so places noted earlier
  // still name their file.
  for (std::vector<Pos>& starts : places.lineStarts) std::vector<Pos>().swap(starts);
}

std::string InclusionRefusal(Pos at, const std::string& file) {
  if (!Places().mapping) return {};
  const SourcePiece* piece = PieceAt(at);
  if (piece == nullptr) return {};
  const std::vector<std::string>& includes = piece->includes;
  const auto again = std::find_if(includes.begin(), includes.end(), [&](const std::string& f) { return SameFile(f, file); });
  if (again != includes.end()) {
    std::string cycle;
    // The cycle runs from the first earlier inclusion of this file to the innermost one, then this
    // file: with includes {main, a, b}, including a gives "a -> b -> a".
    for (auto f = again; f != includes.end(); ++f) cycle += LastName(*f) + " -> ";
    return "include cycle: " + cycle + LastName(file);
  }
  if (includes.size() > kMaxIncludeDepth)
    return "includes nest deeper than " + std::to_string(kMaxIncludeDepth) + " files: " + LastName(file);
  return {};
}

void NoteInclusion(Pos from, Pos to, const std::string& file, const std::string& text) {
  SchemaPlaces& places = Places();
  if (!places.mapping || places.pieces.empty()) return;
  const SourcePiece* outer = PieceAt(from);
  // The new piece inherits the include chain of the piece it lands in, plus its own file.
  std::vector<std::string> includes = outer != nullptr ? outer->includes : std::vector<std::string>{};
  includes.push_back(file);
  const Pos length = static_cast<Pos>(text.size());
  // Pieces after the replaced span move by the change in length: replacing [10, 15) with 20
  // characters gives a shift of 15.
  const Pos shift = length - (to - from);
  std::vector<SourcePiece> pieces;
  for (const SourcePiece& piece : places.pieces) {
    const Pos end = piece.start + piece.length;
    // A piece keeps its part before from. Its part after to is shifted, with its file offset
    // advanced past what was cut, and its part inside [from, to) is dropped.
    if (piece.start < from)
      pieces.push_back(SourcePiece{piece.start, std::min(end, from) - piece.start, piece.file, piece.offset, piece.includes});
    if (end > to) {
      const Pos first = std::max(piece.start, to);
      pieces.push_back(SourcePiece{first + shift, end - first, piece.file, piece.offset + (first - piece.start), piece.includes});
    }
  }
  if (length > 0) pieces.push_back(SourcePiece{from, length, AddFile(file, text), 0, std::move(includes)});
  std::sort(pieces.begin(), pieces.end(), [](const SourcePiece& a, const SourcePiece& b) { return a.start < b.start; });
  places.pieces = std::move(pieces);
}

SourcePlace PlaceAt(Pos position) {
  const SchemaPlaces& places = Places();
  for (const SourcePiece& piece : places.pieces) {
    // Pieces of file 0 have no line table, so their positions stay unknown.
    if (position < piece.start || position >= piece.start + piece.length || piece.file == 0) continue;
    const std::vector<Pos>& starts = places.lineStarts[static_cast<std::size_t>(piece.file)];
    const Pos offset = piece.offset + (position - piece.start);
    const std::int32_t line = LineOf(starts, offset);
    // The column counts from the start of the line found: offset 5 on a line starting at 3 gives
    // column 3.
    return SourcePlace{piece.file, line, static_cast<std::int32_t>(offset - starts[static_cast<std::size_t>(line - 1)]) + 1};
  }
  return {};
}

void NoteNestListStart(Pos position) {
  SchemaPlaces& places = Places();
  places.actionStart = position;
  places.partStart = position;
  const SourcePlace place = PlaceAt(position);
  places.nestListStart = place;
  // Only nest lists that begin a line in a known file are checked for looking like a clause.
  if (place.file != 0 && place.column == 1 && LooksLikeClause(position)) places.clauseLikeNestLists.push_back(place);
}

void NoteClauseStart(Pos position) {
  SchemaPlaces& places = Places();
  const std::int32_t statement = State().schema.statementCount();
  // The statement count indexes the tables, so the statement just added is stored with its nest
  // list and its clause.
  SetAt(places.nestLists, statement, places.nestListStart);
  SetAt(places.clauses, statement, PlaceAt(position));
  places.partStart = position;
}

void NoteActionStart(Pos position) {
  SchemaPlaces& places = Places();
  places.actionStart = position;
  places.partStart = position;
}

void NotePartStart(Pos position) { Places().partStart = position; }

void NoteActionAdded(std::int32_t row) {
  SchemaPlaces& places = Places();
  SetAt(places.actions, row, places.mapping ? PlaceAt(places.actionStart) : SourcePlace{});
}

void NoteQuotedText(Pos opened, Pos closed) {
  const std::string& text = State().cursor.text;
  const auto from = static_cast<std::size_t>(std::max<Pos>(opened, 1) - 1);
  // The span is clamped to the text: from is a 0-based index and to is an exclusive end.
  const auto to = std::min(static_cast<std::size_t>(std::max<Pos>(closed, 0)), text.size());
  if (from >= to) return;
  const auto lines = static_cast<std::int32_t>(std::count(text.begin() + static_cast<std::ptrdiff_t>(from),
                                                          text.begin() + static_cast<std::ptrdiff_t>(to), '\n'));
  if (lines == 0) return;
  const SourcePlace place = PlaceAt(opened);
  if (place.file == 0) return;
  const std::string& quote = State().alphabet.TextStringEsc;
  // The quote counts as closed only when the character at closed is the one-character quote mark
  // and lies after the opening.
  const bool found = closed >= 1 && static_cast<std::size_t>(closed - 1) > from && static_cast<std::size_t>(closed) <= text.size() &&
                     quote.size() == 1 && text[static_cast<std::size_t>(closed - 1)] == quote[0];
  Places().longQuotes.push_back(LongQuote{place, lines, PlaceAt(closed).line, found});
}

void NoteOrphanTarget(std::int32_t row, const std::string& name) {
  Places().orphanTargets.push_back(row);
  Places().orphanNames.push_back(name);
}

void NoteUnknownImmediateCommand(const std::string& name) {
  SchemaPlaces& places = Places();
  if (!places.mapping) return;
  // The place recorded is where the current part began, as the last mark set it.
  places.unknownImmediates.push_back(PlaceAt(places.partStart));
  places.unknownImmediateNames.push_back(name);
}

}  // namespace tralvex
