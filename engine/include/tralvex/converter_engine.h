#pragma once

#include <cstdint>
#include <string>

#include "tralvex/engine_error.h"
#include "tralvex/export.h"
#include "tralvex/host.h"

namespace tralvex {

// The engine's facade. It holds no data: every object of a thread is a handle
// on the thread's one engine store, and constructing an object resets it.
class TRALVEX_API ConverterEngine {
 public:
  ConverterEngine();
  ~ConverterEngine();
  ConverterEngine(const ConverterEngine&) = delete;
  ConverterEngine& operator=(const ConverterEngine&) = delete;

  std::int32_t GetProgress(std::int32_t& CurrFileSize_par, std::string& FileInProgress_par);
  std::string GetVariableByName(const std::string& vn);
  void give_write_method(OutputSink* out_put_object, const std::string& WebOrDesk);
  std::string MyVersion();
  std::string Print_Current_Dialog();
  void PrintCompiledSchema();
  void PrintRunTimeHelp();
  void Go(const std::string& EntryToProcess_Variant, const std::string& TextToProcess_Variant,
          const std::string& TakeSourceFromDisk_v, const std::string& SaveResultsToDisk_v);
  // The same, taking over the text instead of copying it.
  void Go(const std::string& EntryToProcess_Variant, std::string&& TextToProcess_Variant,
          const std::string& TakeSourceFromDisk_v, const std::string& SaveResultsToDisk_v);
  void PushEvent(const std::string& EventText, const std::string& EventType);
  std::string SetDebugOff();
  std::string SetDebugOn();
  void SlideEvent(const std::string& EventText, const std::string& EventType);
  std::string Suspend_State(bool Set_it);
  bool ToggleSuspendUnsuspend();
  void AllowToDoStep();
  bool IsSuspended();
  bool IsDebugOn();
  void command_stop();
  bool ToggleDebug();
  std::string GetResultText();
  // The same text handed to sink.Write() without a copy of it in between.
  void GetResultText(OutputSink& sink);

  // Host binding: pending-event processing and message boxes (none by default).
  void SetHost(EngineHost* host);
  // Number of failure reports that ended a text or stopped processing since
  // this object was created (an unanswered "exc" event counts as one).
  std::int32_t FailureReportCount() const;
};

}  // namespace tralvex
