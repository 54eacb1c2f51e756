/*
 * Binds a ConverterEngine to Python. Each compile or convert call checks the engine's state,
 * releases the GIL while the engine runs, raises again whatever the Python console callable
 * raised, and turns an engine CallFailure into tralvex.SchemaError or tralvex.RunError. A
 * thread-local counter gives each engine a generation; once a newer engine exists on that thread,
 * the older one's store-touching calls raise RuntimeError. A schema is compiled at most once,
 * before any conversion.
 */
#include "python/src/python_engine.h"

#include <pybind11/stl.h>

#include "python/src/python_text.h"

namespace py = pybind11;

namespace tralvex::python {

namespace {

// How many engines the module has created on this thread: a newer one has
// reset the store that the older ones work on.
std::shared_ptr<std::atomic<std::uint64_t>> EnginesOfThisThread() {
  // Engines hold a copy of this shared_ptr, so the counter stays valid for them even after the
  // thread's own copy is destroyed.
  thread_local const auto count = std::make_shared<std::atomic<std::uint64_t>>(0);
  return count;
}

// A folder walk's files, collected instead of converted.
class FileCollector final : public FileDispatcher {
 public:
  // Records each (localPath, file) pair in the order the walk reaches it, converting nothing.
  void Dispatch(const std::string& localPath, const std::string& file) override { files.emplace_back(localPath, file); }
  // Nothing was converted, so the totals are empty.
  UnitFileTotals Finish() override { return {}; }
  std::vector<std::pair<std::string, std::string>> files;
};

}  // namespace

// The errors module is imported on each call. Arguments are number, description, place (None when
// absent) and result, which defaults to None.
void RaiseFailure(const CallFailure& failure, py::object result) {
  const py::object errors = py::module_::import("tralvex.errors");
  py::object place = py::none();
  if (failure.place) place = py::cast(*failure.place);
  const py::object error = errors.attr(failure.inSchema ? "SchemaError" : "RunError")(
      failure.number, PythonText(failure.description), place, result);
  // Setting the error indicator with the instance's own type and then throwing error_already_set
  // makes pybind11 hand Python this exact exception object.
  PyErr_SetObject(reinterpret_cast<PyObject*>(Py_TYPE(error.ptr())), error.ptr());
  throw py::error_already_set();
}

// None is accepted and means console text is dropped.
void PythonConsole::SetCallable(py::object callable) {
  if (!callable.is_none() && !PyCallable_Check(callable.ptr()))
    throw py::type_error("the console is a callable that takes a str, or None");
  callable_ = std::move(callable);
}

void PythonConsole::Deliver(const std::string& text) {
  // The engine writes with the GIL released, so it must be retaken before touching Python objects.
  py::gil_scoped_acquire gil;
  // After one raise, later text is dropped until RaiseWhatItRaised clears raised_.
  if (raised_ || callable_.is_none()) return;
  try {
    callable_(PythonText(text));
    // Runs pending Python signal handlers, so a Ctrl-C KeyboardInterrupt is caught below like any
    // exception from the callable.
    if (PyErr_CheckSignals() != 0) throw py::error_already_set();
  } catch (py::error_already_set& error) {
    raised_ = std::move(error);
    engine_.RequestStop();
  }
}

void PythonConsole::RaiseWhatItRaised() {
  if (!raised_) return;
  // The optional is emptied before throwing, so the next call starts with nothing pending.
  py::error_already_set error = std::move(*raised_);
  raised_.reset();
  throw error;
}

template <typename Call>
auto PythonEngine::Released(Call&& call) {
  // The store is checked while the GIL is still held, so the RuntimeError is raised normally.
  CheckStore();
  auto outcome = [&] {
    // Scoped inside the lambda so the GIL is taken back before RaiseWhatItRaised builds Python
    // objects.
    py::gil_scoped_release released;
    return call();
  }();
  // A console exception takes precedence: the call's own outcome is then discarded.
  console_.RaiseWhatItRaised();
  return outcome;
}

PythonEngine::PythonEngine(py::object console)
    : threadEngines_(EnginesOfThisThread()), generation_(++*threadEngines_), console_(engine_) {
  console_.SetCallable(std::move(console));
  engine_.give_write_method(&console_, "D");
}

// Only the newest engine of the thread unbinds the console; an older one leaves the shared store's
// binding to the newer engine.
PythonEngine::~PythonEngine() {
  // Disk variables still open are closed now, their lines still reaching
  // the console; nothing reaches it afterwards.
  if (threadEngines_->load() == generation_) engine_.give_write_method(nullptr, "D");
}

void PythonEngine::CheckStore() const {
  if (threadEngines_->load() != generation_)
    throw std::runtime_error(
        "this Engine has lost its schema: a newer Engine was created on the thread that created it, and all "
        "Engines of a thread share one store; keep one Engine per thread");
}

void PythonEngine::CheckCompiled() const {
  if (!compiled_) throw std::runtime_error("compile a schema first: the first text an Engine gets is its schema");
}

void PythonEngine::CheckNotCompiled() const {
  if (compiled_) throw std::runtime_error("this Engine has compiled its schema already; create an Engine for another");
}

void PythonEngine::Compile(const std::filesystem::path& schema) {
  CheckNotCompiled();
  const std::string path = schema.string();
  const std::optional<CallFailure> failure =
      Released([&] { return CompileSchemaFile(engine_, path); });
  // Only a refused compile leaves the engine uncompiled, which allows another try. Any other
  // failure still counts as compiled and is raised.
  compiled_ = !failure || !failure->refused;
  if (failure) RaiseFailure(*failure);
}

void PythonEngine::CompileText(py::handle text, const std::string& name) {
  CheckNotCompiled();
  std::string schema = EngineText(text);
  const std::optional<CallFailure> failure =
      Released([&] { return CompileSchemaText(engine_, std::move(schema), name); });
  compiled_ = !failure || !failure->refused;
  if (failure) RaiseFailure(*failure);
}

py::object PythonEngine::Convert(py::handle text, const std::string& name) {
  CheckCompiled();
  // A bytes-like input gets bytes back; a str gets a str.
  const bool asBytes = !PyUnicode_Check(text.ptr());
  std::string source = EngineText(text);
  std::string result;
  const std::optional<CallFailure> failure =
      Released([&] { return ConvertText(engine_, std::move(source), name, result); });
  // Built before raising so a RunError carries the partial result.
  py::object shown = PythonText(result, asBytes);
  if (failure) RaiseFailure(*failure, shown);
  return shown;
}

py::object PythonEngine::ConvertPath(const std::filesystem::path& path, bool save) {
  CheckCompiled();
  std::string result;
  const std::optional<CallFailure> failure = Released(
      [&] { return ::tralvex::python::ConvertPath(engine_, path.string(), save, result); });
  py::object shown = PythonText(result);
  if (failure) RaiseFailure(*failure, shown);
  return shown;
}

py::object PythonEngine::GetVariable(const std::string& name) {
  CheckStore();
  return PythonText(engine_.GetVariableByName(name));
}

void PythonEngine::SetVariable(const std::string& name, py::handle value) {
  CheckStore();
  engine_.SetVariableByName(name, EngineText(value));
}

std::int32_t PythonEngine::FailureCount() {
  CheckStore();
  return engine_.FailureReportCount();
}

std::int32_t PythonEngine::FailedWriteCount() {
  CheckStore();
  return engine_.FailedWriteCount();
}

std::optional<FailureSummary> PythonEngine::FirstFailureSummary() {
  CheckStore();
  return FirstFailure(engine_);
}

std::string PythonEngine::Version() { return engine_.MyVersion(); }

void PythonEngine::SetConsole(py::object console) { console_.SetCallable(std::move(console)); }

CrossFileUse PythonEngine::GetCrossFileUse() {
  CheckStore();
  CheckCompiled();
  return engine_.GetCrossFileUse();
}

// Lists the files a folder walk would dispatch, without converting them; the result text is
// ignored.
std::vector<std::pair<std::string, std::string>> PythonEngine::WalkFiles(const std::filesystem::path& source,
                                                                         bool save) {
  CheckCompiled();
  FileCollector collector;
  std::string ignored;
  const std::optional<CallFailure> failure = Released([&] {
    // The collector is installed only for this walk and removed before it goes out of scope.
    engine_.SetFileDispatcher(&collector);
    std::optional<CallFailure> walked =
        ::tralvex::python::ConvertPath(engine_, source.string(), save, ignored);
    engine_.SetFileDispatcher(nullptr);
    return walked;
  });
  if (failure) RaiseFailure(*failure);
  return std::move(collector.files);
}

UnitFileTotals PythonEngine::ConvertUnitFile(const std::string& source, const std::string& localPath,
                                             const std::string& file, bool save) {
  CheckCompiled();
  // The save flag crosses to the engine as "Y" or "N".
  return Released([&] { return engine_.ConvertUnitFile(source, localPath, file, save ? "Y" : "N"); });
}

}  // namespace tralvex::python
