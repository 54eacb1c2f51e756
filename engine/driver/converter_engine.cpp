/*
 * ConverterEngine is a handle on the thread's engine store: the constructor takes ThreadStore(),
 * and each call opens a StoreEntry on it before the free engine functions read State().
 * Construction runs the creation sequence. Go, ConvertUnitFile and the printers forward to the
 * free functions, while most other methods read or flip flags, counters and bindings in the store.
 * Bindings of console, web sink and host record their binder in boundBy, and the destructor clears
 * them only when this engine was that binder. RequestStop alone opens no entry.
 */
#include "tralvex/converter_engine.h"

#include <utility>

#include "common/letter_case.h"
#include "engine/base/engine_state.h"
#include "engine/base/output.h"
#include "engine/base/stop_request.h"
#include "engine/base/store_entry.h"
#include "engine/base/version.h"
#include "engine/diagnostics/trace.h"
#include "engine/driver/creation.h"
#include "engine/driver/run_driver.h"
#include "engine/project/unit_file.h"
#include "engine/runtime/dialog.h"
#include "engine/runtime/global_queue.h"
#include "engine/runtime/help_text.h"
#include "engine/runtime/variables.h"
#include "engine/schema/cross_file_use.h"
#include "engine/schema/listing.h"

namespace tralvex {

namespace {

// The console object that receives console texts now.
OutputSink* ConsoleInUse() {
  const OutputBinding& out = State().output;
  // desktopMode picks which of the two bound sinks is the console in use.
  return out.desktopMode ? out.console : out.web;
}

// The console object that will be in use after binding `object` in `mode`.
OutputSink* ConsoleAfterBinding(OutputSink* object, const std::string& mode) {
  const std::string upper = UpperCase(mode);
  // Only "D" or "W", in any case, rebinds; any other mode keeps the console in use, so the caller
  // sees no change.
  return upper == "D" || upper == "W" ? object : ConsoleInUse();
}

// Maps YesNo onto the "Y"/"N" texts that the string overloads take.
const char* FlagText(YesNo flag) { return flag == YesNo::Yes ? "Y" : "N"; }

}  // namespace

ConverterEngine::ConverterEngine() : store_(ThreadStore()) {
  // The entry must be open before the creation sequence, which writes through State().
  const StoreEntry entry(*store_);
  RunCreationSequence();
  ForgetCompiledState();
}

ConverterEngine::~ConverterEngine() {
  const StoreEntry entry = StoreEntry::Waiting(*store_);
  // The disk variables are released before the bindings are cleared, while any lines they write on
  // closing can still reach the bound console.
  store_->diskVariables.reset();
  // The host's objects given to this engine may end with it: the store, which
  // the thread's next engine shares, keeps no pointer to them.
  OutputBinding& out = store_->output;
  // Another engine sharing the store may have bound its own objects since; those are left in
  // place.
  if (out.boundBy == this) {
    // Echo gathered so far goes to the sink before its pointer is dropped.
    FlushEcho();
    out.console = out.web = nullptr;
    out.host = nullptr;
    out.boundBy = nullptr;
  }
}

// Returns the cursor position and fills in the size of the cursor text and the name of the file in
// progress.
std::int32_t ConverterEngine::GetProgress(std::int32_t& CurrFileSize_par, std::string& FileInProgress_par) {
  const StoreEntry entry(*store_);
  CurrFileSize_par = static_cast<std::int32_t>(State().cursor.text.size());
  FileInProgress_par = State().unit.fileInProgress;
  return static_cast<std::int32_t>(State().cursor.position);
}

std::string ConverterEngine::GetVariableByName(const std::string& vn) {
  const StoreEntry entry(*store_);
  return GetVariable(vn);
}

void ConverterEngine::SetVariableByName(const std::string& vn, const std::string& value) {
  const StoreEntry entry(*store_);
  SetVariable(vn, value);
}

void ConverterEngine::give_write_method(OutputSink* out_put_object, const std::string& WebOrDesk) {
  const StoreEntry entry(*store_);
  // The object let go may not live much longer: the disk variables are closed
  // while their closing lines can still reach it.
  OutputSink* const inUse = ConsoleInUse();
  // Closes the disk variables only when a console is in use, binding replaces it, and disk
  // variables exist; rebinding the same object in the same mode closes nothing.
  if (inUse != nullptr && inUse != ConsoleAfterBinding(out_put_object, WebOrDesk) && State().diskVariables)
    State().diskVariables->CloseAllVariables();
  BindOutput(out_put_object, WebOrDesk);
  // Recording the binder lets the destructor clear these bindings later.
  State().output.boundBy = this;
}

void ConverterEngine::give_write_method(OutputSink* out_put_object, ConsoleMode mode) {
  // Maps ConsoleMode onto the "D"/"W" texts of the string overload.
  give_write_method(out_put_object, mode == ConsoleMode::Desktop ? "D" : "W");
}

std::string ConverterEngine::MyVersion() {
  const StoreEntry entry(*store_);
  return VersionText();
}

std::string ConverterEngine::Print_Current_Dialog() {
  const StoreEntry entry(*store_);
  // The heading is written as an indented trace line on a fresh line, ahead of the dialog values.
  IndentedTrace("\r\nCurrent Values for ... ", true);
  ::tralvex::Print_Current_Dialog(true);
  // Always returns an empty text; the values go out through the console.
  return {};
}

void ConverterEngine::PrintCompiledSchema() {
  const StoreEntry entry(*store_);
  ::tralvex::PrintCompiledSchema();
}
void ConverterEngine::PrintRunTimeHelp() {
  const StoreEntry entry(*store_);
  ::tralvex::PrintRunTimeHelp();
}

void ConverterEngine::Go(const std::string& EntryToProcess_Variant, const std::string& TextToProcess_Variant,
                         const std::string& TakeSourceFromDisk_v, const std::string& SaveResultsToDisk_v) {
  const StoreEntry entry(*store_);
  TakeStopRequest();
  ::tralvex::Go(EntryToProcess_Variant, TextToProcess_Variant, TakeSourceFromDisk_v, SaveResultsToDisk_v);
}

// Go takes its text by value, so moving hands a large text over without a copy.
void ConverterEngine::Go(const std::string& EntryToProcess_Variant, std::string&& TextToProcess_Variant,
                         const std::string& TakeSourceFromDisk_v, const std::string& SaveResultsToDisk_v) {
  const StoreEntry entry(*store_);
  TakeStopRequest();
  ::tralvex::Go(EntryToProcess_Variant, std::move(TextToProcess_Variant), TakeSourceFromDisk_v, SaveResultsToDisk_v);
}

void ConverterEngine::Go(const std::string& EntryToProcess_Variant, const std::string& TextToProcess_Variant,
                         YesNo TakeSourceFromDisk, YesNo SaveResultsToDisk) {
  // The YesNo overloads pass through the string overloads, so store entry and the stop request are
  // handled in one place.
  Go(EntryToProcess_Variant, TextToProcess_Variant, FlagText(TakeSourceFromDisk), FlagText(SaveResultsToDisk));
}

void ConverterEngine::Go(const std::string& EntryToProcess_Variant, std::string&& TextToProcess_Variant,
                         YesNo TakeSourceFromDisk, YesNo SaveResultsToDisk) {
  Go(EntryToProcess_Variant, std::move(TextToProcess_Variant), FlagText(TakeSourceFromDisk),
     FlagText(SaveResultsToDisk));
}

void ConverterEngine::PushEvent(const std::string& EventText, const std::string& EventType) {
  const StoreEntry entry(*store_);
  // Unlike SlideEvent, which puts its event at the bottom of the queue, this uses the plain
  // QueueEvent.
  QueueEvent(EventText, EventType);
}

void ConverterEngine::SlideEvent(const std::string& EventText, const std::string& EventType) {
  const StoreEntry entry(*store_);
  QueueEventAtBottom(EventText, EventType);
}

std::string ConverterEngine::SetDebugOff() {
  const StoreEntry entry(*store_);
  State().flags.debug = false;
  return {};
}

std::string ConverterEngine::SetDebugOn() {
  const StoreEntry entry(*store_);
  State().flags.debug = true;
  return {};
}

std::string ConverterEngine::Suspend_State(bool Set_it) {
  const StoreEntry entry(*store_);
  // Sets the flag to the given value instead of toggling it, and returns an empty text.
  State().flags.suspended = Set_it;
  return {};
}

bool ConverterEngine::ToggleSuspendUnsuspend() {
  const StoreEntry entry(*store_);
  bool& suspended = State().flags.suspended;
  // Returns the value after the flip.
  suspended = !suspended;
  return suspended;
}

void ConverterEngine::AllowToDoStep() {
  const StoreEntry entry(*store_);
  // Only sets the flag; nothing here clears it.
  State().flags.stepPermitted = true;
}
bool ConverterEngine::IsSuspended() {
  const StoreEntry entry(*store_);
  return State().flags.suspended;
}
bool ConverterEngine::IsDebugOn() {
  const StoreEntry entry(*store_);
  return State().flags.debug;
}

void ConverterEngine::command_stop() {
  const StoreEntry entry(*store_);
  // Setting endOfText as well as stop ends the current text, and while stop stays set, the free Go
  // returns at once; the creation sequence clears both.
  State().flags.stop = true;
  State().flags.endOfText = true;
}

// Touches only an atomic flag and opens no StoreEntry, so it can be called from another thread.
void ConverterEngine::RequestStop() { store_->stopRequest.requested.store(true, std::memory_order_relaxed); }

bool ConverterEngine::ToggleDebug() {
  const StoreEntry entry(*store_);
  bool& debug = State().flags.debug;
  debug = !debug;
  return debug;
}

std::string ConverterEngine::GetResultText() {
  const StoreEntry entry(*store_);
  return CollectResultText();
}

void ConverterEngine::GetResultText(OutputSink& sink) {
  const StoreEntry entry(*store_);
  OutputBinding& out = State().output;
  // Outside desktop mode, the collected result text is written; in desktop mode, the stored text
  // is written, and message boxes are allowed from then on.
  if (!out.desktopMode) {
    sink.Write(CollectResultText());
    return;
  }
  // The desktop result is the stored text as it stands.
  out.messageBoxesPermitted = true;
  sink.Write(out.resultText);
}
void ConverterEngine::SetHost(EngineHost* host) {
  const StoreEntry entry(*store_);
  State().output.host = host;
  // Claiming the binding makes the destructor drop this host pointer.
  State().output.boundBy = this;
}
std::int32_t ConverterEngine::FailureReportCount() const {
  const StoreEntry entry(*store_);
  return State().diag.failureReports;
}
EngineError ConverterEngine::SavedError() const {
  const StoreEntry entry(*store_);
  // Returns the saved number and description as one error value.
  return {State().diag.savedNumber, State().diag.savedDescription};
}
std::int64_t ConverterEngine::TokenStartPosition() const {
  const StoreEntry entry(*store_);
  return State().cursor.tokenStartPosition;
}

void ConverterEngine::SetFileDispatcher(FileDispatcher* dispatcher) {
  const StoreEntry entry(*store_);
  BindFileDispatcher(dispatcher);
}

UnitFileTotals ConverterEngine::ConvertUnitFile(const std::string& EntryToProcess_Variant, const std::string& localPath,
                                                const std::string& file, const std::string& SaveResultsToDisk_v) {
  const StoreEntry entry(*store_);
  return ::tralvex::ConvertUnitFile(EntryToProcess_Variant, localPath, file, SaveResultsToDisk_v);
}

UnitFileTotals ConverterEngine::ConvertUnitFile(const std::string& EntryToProcess_Variant, const std::string& localPath,
                                                const std::string& file, YesNo SaveResultsToDisk) {
  // Goes through the string overload, which opens the store entry.
  return ConvertUnitFile(EntryToProcess_Variant, localPath, file, FlagText(SaveResultsToDisk));
}

CrossFileUse ConverterEngine::GetCrossFileUse() {
  const StoreEntry entry(*store_);
  return FindCrossFileUse();
}

std::int32_t ConverterEngine::FailedWriteCount() const {
  const StoreEntry entry(*store_);
  return State().diag.failedWrites;
}

}  // namespace tralvex
