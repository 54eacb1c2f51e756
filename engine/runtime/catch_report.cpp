/*
 * Builds a failure report from the context, the catching procedure and the detail, records it, and
 * then either turns it into an "exc" event or ends the text and shows the report. The head
 * differs: the event form starts with the bare description, while the other form uses the error's
 * full text.
 */
#include "engine/runtime/catch_report.h"

#include "common/text_utils.h"
#include "engine/base/errors.h"
#include "engine/base/output.h"
#include "engine/diagnostics/failure_note.h"
#include "engine/diagnostics/reports.h"
#include "engine/runtime/global_queue.h"

namespace tralvex {

void CatchReport(std::int32_t number, const std::string& description, const std::string& detail,
                 const std::string& procedure) {
  std::string r = ContextReport() + "L o c a t i o n   in catching procedure: \"" + procedure + " is: " + kCrLf +
                  detail + kCrLf;
  if (number == kErrToEvent) {
    r = kReportHead + description + kCrLf + r;
    NoteReportedFailure(number, description, procedure, r);
    // The queue and output are reset before the event is queued.
    ResetQueueAndOutput();
    QueueEvent(r, "exc");
    return;
  }
  r = kReportHead + EngineError(number, description).ToString() + kCrLf + r;
  NoteReportedFailure(number, description, procedure, r);
  EndTextWithReport(number);
  ShowMessage(r);
  BlankLineThenLine(r);
}

}  // namespace tralvex
