#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "tralvex/engine_error.h"
#include "tralvex/export.h"
#include "tralvex/host.h"
#include "tralvex/unit_files.h"

namespace tralvex {

struct EngineState;
struct EngineStoreAccess;

// The console binding of give_write_method: "D" (desktop: the console
// object's writes() receives every console text) or "W" (web: its Write()
// receives them HTML-encoded).
enum class ConsoleMode { Desktop, Web };
// The yes/no flags of Go and ConvertUnitFile: "Y" or "N".
enum class YesNo { No, Yes };

// The engine's facade. Every object is a handle on the engine store of the
// thread that created it; all objects created on one thread share that one
// store, and constructing an object resets it (a second engine on a thread
// discards the first one's compiled schema).
//
// Threads. A call made from another thread works on the store of the
// creating thread. One thread at a time may be inside a store: a call that
// enters it while a call on it runs on another thread throws EngineError
// kErrEngineBusy and changes nothing (the constructor too; the destructor
// waits instead). A host's event handler may call the engine during a run on
// the run's thread. RequestStop is the one call that never enters the store.
// Engines created on different threads share nothing and run in parallel.
//
// Lifetime of what a host binds. The engine keeps the pointers given to
// give_write_method and SetHost and calls them until they are replaced or
// unbound, also from its destructor: destroying the engine closes the disk
// variables still open and writes their "Closing file" lines to the console.
// So a host either keeps its console object and host alive until the engine
// is gone, or unbinds them first:
//
//   engine.give_write_method(nullptr, "D");  // closing lines go out here
//   engine.SetHost(nullptr);
//
// Unbinding or replacing the console object in use first closes every disk
// variable still open, writing the closing lines through the object being
// let go; nothing is written through an object once it is unbound.
class TRALVEX_API ConverterEngine {
 public:
  ConverterEngine();
  ~ConverterEngine();
  ConverterEngine(const ConverterEngine&) = delete;
  ConverterEngine& operator=(const ConverterEngine&) = delete;

  std::int32_t GetProgress(std::int32_t& CurrFileSize_par, std::string& FileInProgress_par);
  std::string GetVariableByName(const std::string& vn);
  // Assigns a schema variable or predefined variable by name, as a schema's
  // assignment does; raises EngineError when no variable can be added.
  void SetVariableByName(const std::string& vn, const std::string& value);
  void give_write_method(OutputSink* out_put_object, const std::string& WebOrDesk);
  void give_write_method(OutputSink* out_put_object, ConsoleMode mode);
  std::string MyVersion();
  std::string Print_Current_Dialog();
  void PrintCompiledSchema();
  void PrintRunTimeHelp();
  void Go(const std::string& EntryToProcess_Variant, const std::string& TextToProcess_Variant,
          const std::string& TakeSourceFromDisk_v, const std::string& SaveResultsToDisk_v);
  // The same, taking over the text instead of copying it.
  void Go(const std::string& EntryToProcess_Variant, std::string&& TextToProcess_Variant,
          const std::string& TakeSourceFromDisk_v, const std::string& SaveResultsToDisk_v);
  void Go(const std::string& EntryToProcess_Variant, const std::string& TextToProcess_Variant,
          YesNo TakeSourceFromDisk, YesNo SaveResultsToDisk);
  void Go(const std::string& EntryToProcess_Variant, std::string&& TextToProcess_Variant, YesNo TakeSourceFromDisk,
          YesNo SaveResultsToDisk);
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
  // The same stop asked from outside the run: safe to call from a signal
  // handler or from another thread while a call runs on the engine's store
  // (a single lock-free store, never refused). The run notices it within a
  // few steps and ends as after command_stop; a Go called later returns at
  // once.
  void RequestStop();
  bool ToggleDebug();
  std::string GetResultText();
  // The same text handed to sink.Write() without a copy of it in between.
  void GetResultText(OutputSink& sink);

  // Host binding: pending-event processing and message boxes (none by default).
  void SetHost(EngineHost* host);
  // Number of failure reports that ended a text or stopped processing since
  // this object was created (an unanswered "exc" event counts as one).
  std::int32_t FailureReportCount() const;
  // The last failure the engine caught and saved (number 0 when none yet).
  EngineError SavedError() const;
  // 1-based position of the first character of the current token (the
  // token's text and type are the variables "token" and "type").
  std::int64_t TokenStartPosition() const;
  // Number of writes of a result, SAVE, MKDI, WOPEN/OPEN$ or PUT$ that failed
  // or were refused by containment since this object was created, counted
  // also where the engine went on (a refused SAVE only writes a console line).
  // While no_change_outside_result is on, every such write is made through a
  // handle on the result root, never through a link, and a file with more
  // than one hard link is not written in place; reads are not contained.
  std::int32_t FailedWriteCount() const;

  // Converting a folder unit's files in several threads (tralvex/unit_files.h).
  // Hands the files of this thread's later folder walks to `dispatcher`
  // (nullptr: the walk converts them itself).
  void SetFileDispatcher(FileDispatcher* dispatcher);
  // Converts one file of the folder unit EntryToProcess_Variant: the file
  // `file` in the folder `localPath` (p_local_path: relative to the unit's
  // umbrella, so it starts with the unit's own name). Every call starts from
  // the state the schema compilation left, as the first file of a walk
  // would; the result goes where the walk of Go puts it, through the result
  // tree that the first call opened, as a walk keeps it for the whole unit.
  // Afterwards FirstFailure(engine) (tralvex/schema_check.h) names this
  // file's first failure.
  UnitFileTotals ConvertUnitFile(const std::string& EntryToProcess_Variant, const std::string& localPath,
                                 const std::string& file, const std::string& SaveResultsToDisk_v);
  UnitFileTotals ConvertUnitFile(const std::string& EntryToProcess_Variant, const std::string& localPath,
                                 const std::string& file, YesNo SaveResultsToDisk);
  // What the compiled schema does that ties one file to other files or to
  // the order of the walk.
  CrossFileUse GetCrossFileUse();

 private:
  // The engine's free functions that take an engine reach its store.
  friend struct EngineStoreAccess;

  // The store of the thread that created this object; kept alive by it.
  std::shared_ptr<EngineState> store_;
};

}  // namespace tralvex
