/*
 * Implements the public ConverterEngine interface over the engine state reached through State().
 * Construction runs the creation sequence and destruction drops the disk variables. Progress, the
 * host binding and the failure count read or write fields of that state directly.
 */
#include "tralvex/converter_engine.h"

#include "engine/core/creation.h"
#include "engine/core/engine_state.h"

namespace tralvex {

ConverterEngine::ConverterEngine() { RunCreationSequence(); }
ConverterEngine::~ConverterEngine() { State().diskVariables.reset(); }

// Returns the cursor position as progress and passes out the text size and the unit's file in
// progress. For example, position 40 in a 100-character text yields 40 with CurrFileSize_par set
// to 100.
std::int32_t ConverterEngine::GetProgress(std::int32_t& CurrFileSize_par, std::string& FileInProgress_par) {
  CurrFileSize_par = static_cast<std::int32_t>(State().cursor.text.size());
  FileInProgress_par = State().unit.fileInProgress;
  return static_cast<std::int32_t>(State().cursor.position);
}
std::string ConverterEngine::GetVariableByName(const std::string&) { return {}; }
void ConverterEngine::give_write_method(OutputSink*, const std::string&) {}
std::string ConverterEngine::MyVersion() { return "Tralvex Version 1.0.1123. "; }
std::string ConverterEngine::Print_Current_Dialog() { return {}; }
void ConverterEngine::PrintCompiledSchema() {}
void ConverterEngine::PrintRunTimeHelp() {}
void ConverterEngine::Go(const std::string&, const std::string&, const std::string&, const std::string&) {}
void ConverterEngine::PushEvent(const std::string&, const std::string&) {}
std::string ConverterEngine::SetDebugOff() { return {}; }
std::string ConverterEngine::SetDebugOn() { return {}; }
void ConverterEngine::SlideEvent(const std::string&, const std::string&) {}
std::string ConverterEngine::Suspend_State(bool) { return {}; }
bool ConverterEngine::ToggleSuspendUnsuspend() { return false; }
void ConverterEngine::AllowToDoStep() {}
bool ConverterEngine::IsSuspended() { return false; }
bool ConverterEngine::IsDebugOn() { return false; }
void ConverterEngine::command_stop() {}
bool ConverterEngine::ToggleDebug() { return false; }
std::string ConverterEngine::GetResultText() { return {}; }
// The host stored here is the one that step gate yields and message boxes call back into; nullptr
// leaves them without a host.
void ConverterEngine::SetHost(EngineHost* host) { State().output.host = host; }
std::int32_t ConverterEngine::FailureReportCount() const { return State().diag.failureReports; }

}  // namespace tralvex
