#include "engine/diagnostics/failure_note.h"

#include <algorithm>

#include "engine/base/engine_state.h"
#include "engine/base/errors.h"
#include "engine/base/schema_places.h"
#include "engine/diagnostics/display_forms.h"

namespace tralvex {

namespace {

constexpr std::size_t kEventShown = 40;

std::string FirstLine(const std::string& text) {
  std::string line = text.substr(0, text.find_first_of("\r\n"));
  while (!line.empty() && (line.back() == ' ' || line.back() == ',')) line.pop_back();
  return line;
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
  note.description = FirstLine(description);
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
  note.description = FirstLine(description);
  note.file = source;
  note.state = "-r";
  note.event = ".bot";
  note.position = 1;
}

}  // namespace tralvex
