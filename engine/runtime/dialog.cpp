/*
 * Runs one text through the engine. TextLoopSteps resets the cursor and output, queues the bottom
 * event, then alternates fast steps, queued events, token finding and instructions until a step or
 * the gate ends the text, then cleans up, reports and may save the result. proc_Dialog_with_Text
 * wraps it so any exception is recorded and the queue, output and variables are still reset.
 */
#include "engine/runtime/dialog.h"

#include <string>

#include "common/letter_case.h"
#include "common/memory_advice.h"
#include "common/paths.h"
#include "engine/base/engine_state.h"
#include "engine/base/errors.h"
#include "engine/base/output.h"
#include "engine/base/step_gate.h"
#include "engine/diagnostics/display_forms.h"
#include "engine/diagnostics/reports.h"
#include "engine/diagnostics/trace.h"
#include "engine/project/project_unit.h"
#include "engine/project/result_tree.h"
#include "engine/runtime/fast_text_loop.h"
#include "engine/runtime/global_queue.h"
#include "engine/runtime/interpreter.h"
#include "engine/runtime/recognition.h"
#include "engine/runtime/text_join.h"
#include "engine/runtime/tokenizer.h"
#include "engine/runtime/variables.h"

namespace tralvex {
namespace {

// The clear-from mark is passed as text, and nothing happens unless the end-of-text clearing
// setting is on.
void ClearVariablesAtEndOfText(const EngineState& s) {
  if (s.settings.p_clear_variables_at_eot) ClearVariablesFrom(std::to_string(s.vars.clearFrom));
}

void TextLoopSteps(EngineState& s) {
  s.flags.endOfText = false;
  BlankLineThenLine("PROCESSING FILE: " + s.unit.p_file);
  SetPerFileNames();
  TextCursor& c = s.cursor;
  c.endOfTextCount = 0;
  c.position = 1;
  c.tokenStartPosition = 1;
  s.output.resultText.clear();
  QueueEventAtBottom(s.unit.p_extension, "bot");
  // Outside disk mode the text already held by the cursor is processed as it is.
  if (s.unit.diskMode) c.text = ReadSourceOfFile();
  s.stats.totalBytes += static_cast<std::int64_t>(c.text.size());
  // Results are mostly about as long as their text: one allocation up front
  // instead of growing by doubling. Slack that is never written costs no memory.
  s.output.resultText.reserve(c.text.size() + c.text.size() / 4);
  AdviseHugePages(s.output.resultText.data(), s.output.resultText.capacity());
  s.vars.textStartCount = VariableCount();

  // RunFastTextSteps can end the text itself. Otherwise one general step runs: pending queue
  // entries first, then the next token is found and its instruction executed, and StepGate decides
  // whether to stop.
  for (;;) {
    if (RunFastTextSteps()) break;
    if (!s.queue.entries.empty()) proc_Queue(s);
    FindToken(s, "");
    proc_Instruction(s);
    if (StepGate()) break;
  }
  FlushEcho();

  ResetQueueAndOutput();
  ClearVariablesAtEndOfText(s);
  if (s.flags.stop) BlankLineThenLine("PROJECTS STOPPED");
  else if (s.flags.debug) BlankLineThenLine("TEXT TERMINATED");
  // An empty result is never written, even when saving was asked for.
  if (s.settings.save_file_mode && s.unit.savingRequested == "Y") {
    const std::string path = ResultPathOfFile();
    if (!s.output.resultText.empty()) {
      WriteLine("WRITING TO DISK: " + path);
      WriteResultFile(path, s.output.resultText);
    }
  }
  // Each processed file name is appended in upper case, one per line.
  s.unit.p_processed_files += UpperCase(s.unit.p_file) + "\n";
}

}  // namespace

void proc_Dialog_with_Text() {
  EngineState& s = State();
  if (s.flags.stop) return;
  try {
    TextLoopSteps(s);
  } catch (...) {
    const EngineError error = CaughtError();
    SaveError(error.number(), error.description());
    DirectReport(error.number(), error.description(), s.diag.statusLine, "proc_Dialog_with_Text");
    ResetQueueAndOutput();
    ClearVariablesAtEndOfText(s);
  }
}

void Print_Current_Dialog(bool withQueue) {
  const EngineState& s = State();
  IndentedTrace(Join({"D# ", std::to_string(s.stats.dialogNumber), "    NEST = ", NestLine()}), true);
  if (withQueue && !s.queue.entries.empty()) IndentedTrace(Join({"QUEUE: ", QueueDump()}), true);
  IndentedTrace(Join({"TOKEN:", TokenDisplayForm(s.cursor.tokenText)}), true);
  IndentedTrace("TYPE :" + s.cursor.tokenType, true);
}

bool NestPatternMatches(const Nest& nest, const std::vector<std::int32_t>& pattern) {
  const auto d = static_cast<std::int32_t>(pattern.size());
  // Only the top d levels are compared, with levels indexed from 1 so the top is levels[depth]. A
  // pattern entry of 1 matches any level. For depth 5 and pattern {1,7}, only levels[5] must be 7;
  // an empty pattern always matches.
  if (nest.depth < d) return false;
  const std::int32_t base = nest.depth - d;
  for (std::int32_t k = 0; k < d; ++k) {
    const std::int32_t wanted = pattern[static_cast<std::size_t>(k)];
    if (wanted != 1 && wanted != nest.levels[static_cast<std::size_t>(base + k + 1)]) return false;
  }
  return true;
}

void Drain() {
  EngineState& s = State();
  if (s.flags.stop) return;
  s.flags.endOfText = false;
  // Unlike the end of TextLoopSteps, variables are not cleared here.
  if (!s.queue.entries.empty()) proc_Queue(s);
  ResetQueueAndOutput();
}

}  // namespace tralvex
