#pragma once

// tralvex.Engine: a ConverterEngine with its console, run with the GIL
// released. It refuses what would silently give a wrong answer: converting
// before a schema is compiled, compiling a second schema, and calls on an
// engine whose store a newer engine of the same thread has reset.

#include <pybind11/pybind11.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "python/src/engine_calls.h"
#include "tralvex/converter_engine.h"
#include "tralvex/schema_check.h"
#include "tralvex/unit_files.h"

namespace tralvex::python {

// Raises the Python exception for `failure` (tralvex.SchemaError or
// tralvex.RunError); a RunError carries the result text made so far.
[[noreturn]] void RaiseFailure(const CallFailure& failure, pybind11::object result = pybind11::none());

// The engine's console: every text goes to a Python callable (with the GIL
// taken), or nowhere. An exception raised by the callable stops the run and
// is raised again once the engine returns; so is a signal such as Ctrl-C.
class PythonConsole final : public OutputSink {
 public:
  explicit PythonConsole(ConverterEngine& engine) : engine_(engine) {}
  void writes(const std::string& text) override { Deliver(text); }
  void Write(const std::string& text) override { Deliver(text); }
  void UnshownMessage(const std::string&) override {}  // the console has the same text

  void SetCallable(pybind11::object callable);
  const pybind11::object& Callable() const { return callable_; }
  // Raises what the callable raised during the call that just ended.
  void RaiseWhatItRaised();

 private:
  void Deliver(const std::string& text);
  ConverterEngine& engine_;
  pybind11::object callable_ = pybind11::none();
  std::optional<pybind11::error_already_set> raised_;
};

class PythonEngine {
 public:
  explicit PythonEngine(pybind11::object console);
  ~PythonEngine();
  PythonEngine(const PythonEngine&) = delete;
  PythonEngine& operator=(const PythonEngine&) = delete;

  void Compile(const std::filesystem::path& schema);
  void CompileText(pybind11::handle text, const std::string& name);
  pybind11::object Convert(pybind11::handle text, const std::string& name);
  pybind11::object ConvertPath(const std::filesystem::path& path, bool save);

  pybind11::object GetVariable(const std::string& name);
  void SetVariable(const std::string& name, pybind11::handle value);
  std::int32_t FailureCount();
  std::int32_t FailedWriteCount();
  std::optional<FailureSummary> FirstFailureSummary();
  std::string Version();
  void SetConsole(pybind11::object console);
  pybind11::object Console() const { return console_.Callable(); }
  void Stop() { engine_.RequestStop(); }

  // The pieces that convert a folder's files apart (tralvex.dask).
  CrossFileUse GetCrossFileUse();
  std::vector<std::pair<std::string, std::string>> WalkFiles(const std::filesystem::path& source, bool save);
  UnitFileTotals ConvertUnitFile(const std::string& source, const std::string& localPath, const std::string& file,
                                 bool save);

 private:
  // Raises RuntimeError unless the engine's store is still this engine's.
  void CheckStore() const;
  void CheckCompiled() const;
  void CheckNotCompiled() const;
  // Runs `call` with the GIL released, then raises what the console raised.
  template <typename Call>
  auto Released(Call&& call);

  std::shared_ptr<std::atomic<std::uint64_t>> threadEngines_;
  std::uint64_t generation_ = 0;
  ConverterEngine engine_;
  PythonConsole console_;  // unbound from the engine before it goes
  bool compiled_ = false;
};

}  // namespace tralvex::python
