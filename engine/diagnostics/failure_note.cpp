#include "engine/diagnostics/failure_note.h"

#include <algorithm>

#include "engine/base/engine_state.h"
#include "engine/base/errors.h"
#include "engine/base/schema_places.h"
#include "engine/diagnostics/display_forms.h"

namespace tralvex {

namespace {

constexpr std::size_t kEventShown = 40;
constexpr std::size_t kCauseShown = 300;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The description's first line, with the lines that carry on its sentence
// (each indented, up to the one that ends with a full stop) joined to it by
// one blank, so that a cause spread over lines ("In operation: ...," then
// " Operand 2: ...", " which is not ...") stays whole. Any other control
// character becomes a blank, and a long cause is cut: the summary is one
// line.
std::string Cause(const std::string& description) {
  std::string cause;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = std::min(description.find_first_of("\r\n", start), description.size());
    std::string line = description.substr(start, end - start);
    while (!line.empty() && IsBlank(line.back())) line.pop_back();
    const std::size_t first = line.find_first_not_of(" \t");
    if (first != std::string::npos) cause += (cause.empty() ? "" : " ") + line.substr(first);
    std::size_t next = end;
    while (next < description.size() && (description[next] == '\r' || description[next] == '\n')) ++next;
    const bool carriesOn = !line.empty() && line.back() != '.' && next < description.size() && IsBlank(description[next]);
    if (!carriesOn) break;
    start = next;
  }
  while (!cause.empty() && (cause.back() == ' ' || cause.back() == ',')) cause.pop_back();
  for (char& c : cause)
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  if (cause.size() > kCauseShown) cause = cause.substr(0, kCauseShown) + "...";
  return cause;
}

std::string TopState() {
  const EngineState& s = State();
  const auto depth = static_cast<std::size_t>(s.nest.depth);
  if (depth >= s.nest.levels.size()) return {};
  const std::int32_t index = s.nest.levels[depth];
  if (index < 1 || index > s.schema.stateCount()) return {};
  return s.schema.states[static_cast<std::size_t>(index)];
}

std::string EventShown() {
  const TextCursor& c = State().cursor;
  std::string text = TokenDisplayForm(c.tokenText);
  if (text.size() > kEventShown) text = text.substr(0, kEventShown) + "...";
  return text + "." + c.tokenType;
}

bool UsePlace(FailureNote& note, const SourcePlace& place) {
  const SchemaPlaces& places = State().places;
  if (place.file <= 0 || static_cast<std::size_t>(place.file) >= places.files.size()) return false;
  note.file = places.files[static_cast<std::size_t>(place.file)];
  note.line = place.line;
  note.column = place.column;
  return true;
}

// The schema line of the failing action or compilation, else the line of
// the current text.
void Locate(FailureNote& note, const std::string& procedure) {
  const EngineState& s = State();
  const SchemaPlaces& places = s.places;
  const auto row = static_cast<std::size_t>(s.queue.lastTakenAction);
  if (procedure == "proc_Queue" && row > 0 && row < places.actions.size() && UsePlace(note, places.actions[row])) return;
  // A compilation failure is named where the immediate action, nest list,
  // pattern or action that it stopped in began.
  const Pos part = places.partStart > 0 ? places.partStart : s.cursor.position;
  if (procedure == "proc_Schema" && UsePlace(note, PlaceAt(part))) return;
  note.file = CurrentTextFile();
  const std::string& text = s.cursor.text;
  const auto end = static_cast<std::size_t>(std::clamp<Pos>(s.cursor.position - 1, 0, static_cast<Pos>(text.size())));
  note.line = 1 + static_cast<std::int32_t>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(end), '\n'));
}

FailureNote MakeNote(std::int32_t number, const std::string& description, const std::string& procedure) {
  FailureNote note;
  note.set = true;
  note.number = number;
  note.description = Cause(description);
  note.state = TopState();
  note.event = EventShown();
  note.position = State().cursor.position;
  Locate(note, procedure);
  return note;
}

}  // namespace

void NoteReportedFailure(std::int32_t number, const std::string& description, const std::string& procedure,
                         const std::string& report) {
  Diagnostics& d = State().diag;
  if (number == kErrToEvent) {
    d.pendingEvent = MakeNote(number, description, procedure);
    d.pendingEvent.report = report;
  } else if (!d.firstFailure.set) {
    d.firstFailure = MakeNote(number, description, procedure);
  }
}

void NoteUnansweredException(const std::string& text) {
  Diagnostics& d = State().diag;
  if (d.firstFailure.set) return;
  if (d.pendingEvent.set && d.pendingEvent.report == text) {
    d.firstFailure = d.pendingEvent;
    d.firstFailure.report.clear();
  } else {
    // The tokenizer's own "exc": the end of the text was met too often.
    d.firstFailure = MakeNote(kErrToEvent, text, "");
    d.firstFailure.event = ".eot";
  }
}

void NoteUnitFailure(std::int32_t number, const std::string& description, const std::string& source) {
  FailureNote& note = State().diag.firstFailure;
  if (note.set) return;
  note = FailureNote{};
  note.set = true;
  note.number = number;
  note.description = Cause(description);
  note.file = source;
  note.state = "-r";
  note.event = ".bot";
  note.position = 1;
}

void NoteStopWithoutReport(const std::string& description, const SourcePlace& place) {
  FailureNote& note = State().diag.firstFailure;
  if (note.set) return;
  note = MakeNote(0, description, "");
  if (!UsePlace(note, place)) Locate(note, "proc_Schema");
}

}  // namespace tralvex
