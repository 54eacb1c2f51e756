// The actions of kind SALPH_Action, decided by their action type.

#include "engine/runtime/actions.h"

#include "common/letter_case.h"
#include "common/text_utils.h"
#include "engine/base/errors.h"
#include "engine/base/output.h"
#include "engine/diagnostics/reports.h"
#include "engine/diagnostics/trace.h"
#include "engine/runtime/action_names.h"
#include "engine/runtime/byte_actions.h"
#include "engine/runtime/embedded_commands.h"
#include "engine/runtime/global_queue.h"
#include "engine/runtime/interpreter.h"
#include "engine/runtime/operations.h"
#include "engine/runtime/settings_commands.h"
#include "engine/runtime/streams.h"
#include "engine/runtime/variables.h"
#include "engine/schema/compiler.h"

namespace tralvex {
namespace {

using namespace std::string_view_literals;

// "U", "L", "T": the text changed, into the variable target or the token.
void ChangeCase(TextCursor& cursor, const ActionRecord& entry, const std::string& text) {
  // actionType is not empty here, because RunAction only calls this when the first character is U,
  // L or T.
  const char code = entry.actionType[0];
  // Only the first character counts, so any type starting with T trims and any type starting with
  // U upper-cases, whatever follows.
  std::string changed = code == 'U' ? UpperCase(text) : code == 'L' ? LowerCase(text) : std::string(TrimSpaces(text));
  if (!entry.target.empty()) SetVariable(entry.target, changed);
  else cursor.tokenText = std::move(changed);
}

// "=name": the text, with target replaced by op2 when target is given.
void Assign(const ActionRecord& entry, const std::string& text, const std::string& op2) {
  // A bare "=" assigns to the variable named token and "=x" to x. Types such as "&x", "~x" or "Ix"
  // also reach here, so their remainder names the variable.
  const std::string name = entry.actionType.size() > 1 ? entry.actionType.substr(1) : "token";
  SetVariable(name, entry.target.empty() ? text : ReplaceAll(text, entry.target, op2));
}

void NamedOperation(const ActionRecord& entry, const Operands& operands) {
  // Tried in order: an operation, then a settings command. Each reports whether it took the name,
  // and an embedded command gets whatever is left.
  const std::string mode(operands.mode2);
  if (PerformOperation(entry.target, *operands.op2, mode)) return;
  if (RunSettingsCommand(entry.target, *operands.op2, mode)) return;
  RunEmbeddedCommand(entry.target, *operands.op2);
}

void CompileSchemaAction() {
  BlankLineThenLine("\r\nC O M P I L I N G   S C H E M A");
  CompileSchema();
  BlankLineThenLine("S C H E M A   C O M P I L E D\r\n");
}

// "<": the next token is read from where the current one began.
void StepBack(TextCursor& cursor) { cursor.position = cursor.tokenStartPosition; }

// Not raised: the report ends the run and the next step gate ends proc_Queue.
void UnknownActionType(const EngineState& s, const ActionRecord& entry) {
  const std::string description = UnknownActionTypeText(entry.actionType);
  SaveError(kErrStopAll, description);
  DirectReport(kErrStopAll, description, s.diag.statusLine, "proc_Queue");
  IndentedTrace("\r\nA c t i o n : ", true);
  IndentedTrace(FormatActionRecord(entry), false);
  BlankLineThenLine("");
}

}  // namespace

void RunAction(EngineState& s, const ActionRecord& entry, const Operands& operands) {
  const std::string_view t = entry.actionType;
  const char c = t.empty() ? '\0' : t[0];
  // An empty first operand in mode "p" takes the current token's text instead.
  const std::string& text =
      operands.op1->empty() && entry.operand1Mode == "p"sv ? s.cursor.tokenText : *operands.op1;
  std::string& pending = s.interp.pendingBreak;

  // "n" does nothing, and it does not touch the pending break either.
  if (t == "n"sv) return;
  if (c == '0' || c == '1') {
    ClearQueue(s.queue);
  } else if (c == 'U' || c == 'L' || c == 'T') {
    ChangeCase(s.cursor, entry, text);
  } else if (t == "&"sv) {
    // The pending break is written once before the text and then cleared, so the next output does
    // not repeat it.
    if (pending.empty()) {
      Output(text);
    } else {
      Output(pending + text);
      pending.clear();
    }
  } else if (t == "I"sv) {
    // "I" computes the break and outputs it at once, leaving nothing pending, whereas "i" only
    // stores it for the next output.
    pending = ComputePendingBreak(s);
    Output(pending);
    pending.clear();
  } else if (t == "&&"sv) {
    // "&&" bypasses Output and goes to the result and the open streams, still prefixed by the
    // pending break.
    const std::string out = pending + text;
    pending.clear();
    AppendResult(out);
    AppendToStreams(out);
  } else if (t == "~"sv) {
    // "~" writes raw and drops the pending break without writing it.
    WriteRaw(text);
    pending.clear();
  } else if (c == '=' || c == '&' || c == '~' || c == 'I') {
    Assign(entry, text, *operands.op2);
  } else if (t == "i"sv) {
    pending = ComputePendingBreak(s);
  } else if (t == "+"sv || t == "*"sv) {
    // "*" differs from "+" only in the flag passed to OpenStream.
    OpenStream(entry.target, t == "*"sv);
  } else if (t == "-"sv) {
    CloseStream(entry.target);
  } else if (t == "end"sv || t == "end_text"sv) {
    s.flags.endOfText = true;
  } else if (t == "stop"sv) {
    // "stop" also sets endOfText, so the current text ends together with the stop.
    s.flags.stop = true;
    s.flags.endOfText = true;
  } else if (t == "compile_schema"sv) {
    CompileSchemaAction();
  } else if (t == "compile_project"sv) {
    // Accepted here without any effect.
    return;
  } else if (t == "p"sv) {
    NamedOperation(entry, operands);
  } else if (t == "<"sv) {
    StepBack(s.cursor);
  } else if (IsByteAction(entry.actionType)) {
    // Byte actions get the raw first operand, not the token substitution made above.
    RunByteAction(entry, *operands.op1);
  } else if (c == '%') {
    RunConversion(entry);
  } else {
    // Any other type is reported rather than raised.
    UnknownActionType(s, entry);
  }
}

}  // namespace tralvex
