/*
 * Builds failure reports and routes them to the host's message box, a console sink or the written
 * output. ContextReport gathers the nest, the event, a text fragment around the cursor and a queue
 * dump. DirectReport adds the failure note and ends the text through the run flags. The debug
 * helpers write only while the debug flag is set.
 */
#include "engine/diagnostics/reports.h"

#include <algorithm>

#include "common/text_utils.h"
#include "engine/base/engine_state.h"
#include "engine/base/errors.h"
#include "engine/base/output.h"
#include "engine/base/step_gate.h"
#include "engine/diagnostics/display_forms.h"
#include "engine/diagnostics/failure_note.h"
#include "engine/diagnostics/trace.h"

namespace tralvex {

namespace {

// Limits are in characters: the ShowMessage box, the saved-error box, each truncated report part,
// and the fragment reach on each side of the cursor.
constexpr std::size_t kShowMessageLimit = 1000;
constexpr std::size_t kSavedErrorLimit = 2000;
constexpr std::size_t kReportPartLimit = 200;
constexpr Pos kFragmentReach = 150;

// Shows the box through the host; without one the text goes to the console
// (unless the caller writes it there itself) and to the console object as an
// unshown message, so that no failure goes unreported.
void MessageBox(const std::string& text, std::size_t limit, bool onConsoleAnyway) {
  FlushEcho();  // the box comes after the result echoed so far
  const OutputBinding& out = State().output;
  if (out.messageBoxesPermitted && out.host != nullptr) {
    out.host->MessageBox(text.substr(0, limit));
    return;
  }
  // Without a shown box, the desktop console or the web sink, chosen by mode, gets the text cut to
  // the limit as an unshown message.
  OutputSink* const console = out.desktopMode ? out.console : out.web;
  if (console != nullptr) console->UnshownMessage(text.substr(0, limit));
  // The written line is the whole text, uncut. Callers that write it themselves pass true so that
  // it does not appear twice.
  if (!onConsoleAnyway) WriteLine(text);
}

std::string Truncated(const std::string& text, const char* marker) {
  if (text.size() <= kReportPartLimit) return text;
  return text.substr(0, kReportPartLimit) + marker;
}

// The characters of 1-based positions first..last, clipped to the text.
std::string_view Slice(const std::string& text, Pos first, Pos last) {
  // For example, in "abcdef" the range 0..3 clips to 1..3 and gives "abc", 5..10 gives "ef", and
  // 7..9 gives an empty view.
  const Pos size = static_cast<Pos>(text.size());
  first = std::max<Pos>(first, 1);
  last = std::min(last, size);
  if (first > last) return {};
  return std::string_view(text).substr(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(last - first + 1));
}

std::string PositionLines() {
  const TextCursor& cursor = State().cursor;
  const Pos position = cursor.position;
  std::string r = "P o s i t i o n :     in text: " + std::to_string(position);
  if (position < 1) return r + " is undefined. " + kCrLf;
  // Position 200 shows characters 50..200, then the marker, then 201..350, so the marker follows
  // the character at the position.
  const Pos start = std::max<Pos>(1, position - kFragmentReach);
  // In a 100-character text, position 500 has a span of 150 before it, which is more than the text
  // holds, so no fragment is shown.
  if (static_cast<Pos>(cursor.text.size()) < position - start) return r + " is far beyond text end." + kCrLf;
  r += kCrLf;
  r += "L o c a t i o n : ";
  r += kCrLf;
  r += kCrLf;
  r += "======== text fragment is =============";
  r += kCrLf;
  r += NulDisplay(Slice(cursor.text, start, position));
  r += "<<< LOCATION <<<<";
  r += NulDisplay(Slice(cursor.text, position + 1, position + kFragmentReach));
  r += kCrLf;
  r += "======== end of text fragment =========";
  r += kCrLf;
  r += kCrLf;
  return r;
}

}  // namespace

void EndTextWithReport(std::int32_t number) {
  RunFlags& flags = State().flags;
  flags.endOfText = true;
  // 2048 ends only the current text; any other number also stops the run.
  if (number != kErrEndText) flags.stop = true;
  ++State().diag.failureReports;
}

void MessageBoxSavedError(const std::string& context) {
  const Diagnostics& d = State().diag;
  const EngineError saved(d.savedNumber, d.savedDescription);
  // Passing false means that, without a host box, the report is also written out.
  MessageBox(ExceptionReport(saved, "in: " + d.statusLine.text() + kCrLf + context), kSavedErrorLimit, false);
}

void ShowMessage(const std::string& text) { MessageBox(text, kShowMessageLimit, true); }

void ReportError(const std::string& text) {
  ShowMessage(text);
  WriteLine(text);
}

std::string ContextReport() {
  const TextCursor& cursor = State().cursor;
  std::string r = "N e s t :             " + NestLine() + kCrLf;
  r += "E v e n t :           " + Truncated(TokenDisplayForm(cursor.tokenText), "...(token truncated)") + "." +
       cursor.tokenType + kCrLf;
  r += PositionLines();
  r += "G l o b a l  Q u e u e : " + Truncated(QueueDump(), "...(queue truncated)") + kCrLf;
  r += "P r o c e s s i n g  file: " + State().unit.fileInProgress + kCrLf;
  return r;
}

void DirectReport(std::int32_t number, const std::string& description, const std::string& detail,
                  const std::string& procedure) {
  const std::string r = kReportHead + EngineError(number, description).ToString() + kCrLf + ContextReport() +
                        "L o c a t i o n :      in catching procedure \"" + procedure + " is: " + kCrLf + detail +
                        kCrLf;
  // A 2048 gets no box, but the report is still written after a blank line.
  NoteReportedFailure(number, description, procedure, r);
  EndTextWithReport(number);
  if (number != kErrEndText) ShowMessage(r);
  BlankLineThenLine(r);
}

void DebugLine(const std::string& text) {
  if (State().flags.debug) WriteLine(kCrLf + text);
}

void DebugWriteLine(const std::string& text) {
  if (State().flags.debug) WriteLine(text);
}

void DebugIndented(const std::string& text) {
  if (State().flags.debug) IndentedTrace(text, true);
}

std::string NulDisplay(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // Only NUL is rewritten, as \z; CR and LF pass through, unlike in EscapedForm.
  for (const char c : text) {
    if (c == '\0') {
      out += "\\z";
    } else {
      out += c;
    }
  }
  return out;
}

std::string QueueDump() {
  const EngineState& s = State();
  std::string dump;
  const auto& entries = s.queue.entries;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (s.flags.detailedDebug) dump += std::to_string(i + 1) + "/ ";
    dump += FormatActionRecord(EntryRecord(s, entries[i]));
    dump += kCrLf;
    // A long dump lets the host run its events between entries, throttled by Yield.
    Yield();
  }
  return dump;
}

}  // namespace tralvex
