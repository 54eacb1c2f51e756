// tralvex._tralvex: the engine for Python. The package tralvex re-exports it;
// tralvex/_tralvex.pyi describes every name.

#include <pybind11/pybind11.h>
#include <pybind11/stl.h>
#include <pybind11/stl/filesystem.h>

#include <exception>
#include <thread>

#include "python/src/engine_calls.h"
#include "python/src/python_engine.h"
#include "python/src/python_text.h"
#include "tralvex/converter_engine.h"
#include "tralvex/schema_check.h"
#include "tralvex/unit_files.h"

namespace py = pybind11;
using tralvex::python::PythonEngine;

namespace {

// Added to the Engine class docstring below, after its first sentence.
const char* const kThreadRules = R"(
Threads: the engine keeps its data in one store per thread. An Engine works
on the store of the thread that created it, and all Engines of a thread share
that store: creating an Engine resets it, after which the older Engines of
the thread refuse every call (RuntimeError). Keep one Engine per thread;
Engines of different threads convert in parallel, as the GIL is released
while the engine runs. A call from another thread works on the creating
thread's store; a call made while another call on the same store runs is
refused with an error.)";

// Runs `call` on a thread of its own, so that it has an engine store of its
// own and leaves the calling thread's Engine as it is; the GIL is released
// meanwhile.
template <typename Call>
auto OnOwnThread(Call&& call) {
  // The outcome is default-constructed before the worker fills it, so the type that `call` returns
  // must be default-constructible.
  decltype(call()) outcome{};
  std::exception_ptr failed;
  {
    py::gil_scoped_release released;
    std::thread worker([&] {
      try {
        outcome = call();
      } catch (...) {
        // An exception cannot cross the thread boundary directly, so it is kept here and rethrown
        // on the calling thread.
        failed = std::current_exception();
      }
    });
    worker.join();
  }
  // The rethrow comes after the release scope has closed and the GIL is held again, so the
  // exception translators below can build Python objects.
  if (failed) std::rethrow_exception(failed);
  return outcome;
}

// The runner's summary line of the failure, with the column after the line
// where it is known: "FILE:LINE:COL: exception N description (state ...)".
py::object ShownFailure(const tralvex::FailureSummary& f) {
  const std::string file = f.file.empty() ? "<text>" : f.file;
  std::string line = tralvex::FormatFailureSummary(f, file);
  if (f.line > 0 && f.column > 0) {
    const std::size_t afterLine = file.size() + 1 + std::to_string(f.line).size();
    line.insert(afterLine, ":" + std::to_string(f.column));
  }
  return tralvex::python::PythonText(line);
}

struct OneShot {
  std::optional<tralvex::python::CallFailure> failure;
  std::string result;
};

py::object ConvertOnce(py::handle schema, py::handle text, const std::string& name) {
  std::string schemaText = tralvex::python::EngineText(schema);
  // Anything that is not a str counts as bytes, and the result is handed back in the same kind.
  const bool asBytes = !PyUnicode_Check(text.ptr());
  std::string source = tralvex::python::EngineText(text);
  // The engine and its store live only on the worker thread, so no Engine of the caller is reset.
  const OneShot done = OnOwnThread([&] {
    // The console is discarded; an engine bound to none would give the web
    // form of the result.
    tralvex::OutputSink discarded;
    tralvex::ConverterEngine engine;
    engine.give_write_method(&discarded, "D");
    OneShot shot;
    // An empty name makes failures name the schema "<schema>". The text is converted only when the
    // schema compiled without a failure.
    shot.failure = tralvex::python::CompileSchemaText(engine, std::move(schemaText), "");
    if (!shot.failure) shot.failure = tralvex::python::ConvertText(engine, std::move(source), name, shot.result);
    // Unbinds the console before `discarded` goes out of scope at the end of the lambda.
    engine.give_write_method(nullptr, "D");
    return shot;
  });
  py::object result = tralvex::python::PythonText(done.result, asBytes);
  // The failure is raised with the result text attached, built after the worker has finished.
  if (done.failure) tralvex::python::RaiseFailure(*done.failure, result);
  return result;
}

std::vector<tralvex::SchemaDiagnostic> CheckSchemaApart(const std::filesystem::path& path,
                                                        const std::optional<py::object>& text) {
  std::optional<std::string> content;
  // A text of None is treated as absent, so CheckSchema works from `path` alone.
  if (text && !text->is_none()) content = tralvex::python::EngineText(*text);
  return OnOwnThread([&] { return tralvex::CheckSchema(path.string(), content).diagnostics; });
}

}  // namespace

PYBIND11_MODULE(_tralvex, m) {
  m.doc() = "The Tralvex conversion engine: compiles a conversion schema and converts texts and folder trees with it.";

  // Only EngineError is translated here. Any other exception leaves the lambda and goes on to
  // pybind11's other translators. The error object is built by tralvex.errors.Error, and it is
  // raised with the object's own type.
  py::register_exception_translator([](std::exception_ptr failure) {
    try {
      if (failure) std::rethrow_exception(failure);
    } catch (const tralvex::EngineError& error) {
      const py::object made = py::module_::import("tralvex.errors")
                                  .attr("Error")(error.number(), tralvex::python::PythonText(error.description()));
      PyErr_SetObject(reinterpret_cast<PyObject*>(Py_TYPE(made.ptr())), made.ptr());
    }
  });

  py::class_<tralvex::FailureSummary>(m, "FailureSummary",
                                      "Where a failure happened: the schema line (and column) of the failing action "
                                      "or compilation where there is one, else the line of the converted text.")
      .def_readonly("number", &tralvex::FailureSummary::number)
      .def_property_readonly(
          "description", [](const tralvex::FailureSummary& f) { return tralvex::python::PythonText(f.description); })
      .def_readonly("file", &tralvex::FailureSummary::file)
      .def_readonly("line", &tralvex::FailureSummary::line)
      .def_readonly("column", &tralvex::FailureSummary::column)
      .def_readonly("state", &tralvex::FailureSummary::state)
      .def_property_readonly("event",
                             [](const tralvex::FailureSummary& f) { return tralvex::python::PythonText(f.event); })
      .def_readonly("position", &tralvex::FailureSummary::position)
      // Tasks on other processes hand their failures back pickled.
      .def(py::pickle(
          [](const tralvex::FailureSummary& f) {
            // Strings are pickled as bytes, so texts that are not valid UTF-8 survive the round
            // trip.
            return py::make_tuple(f.number, py::bytes(f.description), py::bytes(f.file), f.line, f.column,
                                  py::bytes(f.state), py::bytes(f.event), f.position);
          },
          [](const py::tuple& t) {
            if (t.size() != 8) throw std::runtime_error("not a pickled FailureSummary");
            // The order of the tuple is not the order of the constructor. The column is tuple item
            // 4 but the last argument here, after state, event and position. Keep both lambdas in
            // step when a field is added.
            return tralvex::FailureSummary{t[0].cast<std::int32_t>(), t[1].cast<std::string>(),
                                           t[2].cast<std::string>(),  t[3].cast<std::int32_t>(),
                                           t[5].cast<std::string>(),  t[6].cast<std::string>(),
                                           t[7].cast<std::int64_t>(), t[4].cast<std::int32_t>()};
          }))
      .def("__str__", &ShownFailure)
      .def("__repr__", [](const tralvex::FailureSummary& f) {
        // Unlike __str__, this shows the raw file, line and column even when they are empty or 0.
        return "<FailureSummary " + f.file + ":" + std::to_string(f.line) + ":" + std::to_string(f.column) +
               " exception " + std::to_string(f.number) + ">";
      });

  py::class_<tralvex::SchemaDiagnostic>(m, "SchemaDiagnostic", "One finding of check_schema.")
      .def_readonly("file", &tralvex::SchemaDiagnostic::file)
      .def_readonly("line", &tralvex::SchemaDiagnostic::line)
      .def_readonly("column", &tralvex::SchemaDiagnostic::column)
      .def_readonly("error", &tralvex::SchemaDiagnostic::error)
      .def_readonly("message", &tralvex::SchemaDiagnostic::message)
      .def("__str__", &tralvex::FormatDiagnostic);

  py::class_<tralvex::UnitFileTotals>(m, "UnitFileTotals", "What converting one file of a folder added up to.")
      .def_readonly("files_processed", &tralvex::UnitFileTotals::filesProcessed)
      .def_readonly("total_bytes", &tralvex::UnitFileTotals::totalBytes)
      .def_readonly("max_nest_depth", &tralvex::UnitFileTotals::maxNestDepth)
      .def_readonly("max_queue", &tralvex::UnitFileTotals::maxQueue)
      .def_readonly("dialogs", &tralvex::UnitFileTotals::dialogs)
      .def_readonly("failure_reports", &tralvex::UnitFileTotals::failureReports)
      .def_readonly("failed_writes", &tralvex::UnitFileTotals::failedWrites);

  py::class_<tralvex::CrossFileUse>(m, "CrossFileUse",
                                    "What a compiled schema does that ties the conversion of one file to other files "
                                    "or to the order of the walk.")
      .def_readonly("order_bound", &tralvex::CrossFileUse::orderBound)
      .def_readonly("carried_variables", &tralvex::CrossFileUse::carriedVariables)
      .def_readonly("named_writes", &tralvex::CrossFileUse::namedWrites);

  // The docstring is a temporary std::string; pybind11 keeps its own copy of the doc text, so
  // handing over c_str() here is enough.
  py::class_<PythonEngine>(m, "Engine",
                           (std::string("A conversion engine: compile one schema, then convert texts, files and "
                                        "folder trees with it.\n") +
                            kThreadRules)
                               .c_str())
      .def(py::init<py::object>(), py::arg("console") = py::none(),
           "console: a callable that receives every console text (str), or None to discard the console.")
      .def("compile", &PythonEngine::Compile, py::arg("schema"),
           "Compiles the schema file at `schema`; raises SchemaError when the compilation fails.")
      .def("compile_text", &PythonEngine::CompileText, py::arg("schema"), py::arg("name") = "",
           "Compiles a schema text; `name` is the file name its diagnostics show. Raises SchemaError.")
      .def("convert", &PythonEngine::Convert, py::arg("text"), py::arg("name") = "",
           "Converts a text held in memory and returns the result (bytes for bytes). `name` names the text, "
           "so that the schema sees its extension. Raises RunError when a failure report ended the text.")
      .def("convert_path", &PythonEngine::ConvertPath, py::arg("path"), py::arg("save") = true,
           "Converts a file or a folder tree from disk; with `save`, the results go into RESULT_FILES beside it. "
           "Returns the result text of the last file converted; raises RunError when a failure report ended a "
           "text or a result could not be written.")
      .def("get_variable", &PythonEngine::GetVariable, py::arg("name"),
           "The value of a schema variable or predefined variable (empty when never assigned).")
      .def("set_variable", &PythonEngine::SetVariable, py::arg("name"), py::arg("value"),
           "Assigns a schema variable or predefined variable, as a schema's assignment does.")
      .def_property_readonly("failure_count", &PythonEngine::FailureCount,
                             "Failure reports that ended a text or stopped processing since the Engine was created.")
      .def_property_readonly("failed_write_count", &PythonEngine::FailedWriteCount,
                             "Result, SAVE or MKDI writes that failed or were refused since the Engine was created.")
      .def_property_readonly("failure_summary", &PythonEngine::FirstFailureSummary,
                             "The first failure since the Engine was created (FailureSummary), or None.")
      .def_property_readonly("version", &PythonEngine::Version)
      .def_property("console", &PythonEngine::Console, &PythonEngine::SetConsole,
                    "The callable that receives console texts, or None (discarded).")
      .def("stop", &PythonEngine::Stop,
           "Asks a running conversion to stop (from another thread, too); this Engine converts nothing more.")
      .def("cross_file_use", &PythonEngine::GetCrossFileUse,
           "What the compiled schema does that ties one file to others or to the order of a folder walk.")
      .def("walk_files", &PythonEngine::WalkFiles, py::arg("source"), py::arg("save") = true,
           "Walks the folder `source` as convert_path does (result folders, folder events) but converts no "
           "file: returns the files as (local_path, file) pairs in walk order.")
      .def("convert_unit_file", &PythonEngine::ConvertUnitFile, py::arg("source"), py::arg("local_path"),
           py::arg("file"), py::arg("save") = true,
           "Converts one file of the folder `source` as its walk would, starting from the state the schema "
           "compilation left; afterwards failure_summary names this file's first failure.");

  // Unlike Engine, this runs on a thread of its own through ConvertOnce, so it never resets the
  // store of the calling thread.
  m.def("convert", &ConvertOnce, py::arg("schema"), py::arg("text"), py::arg("name") = "",
        "Compiles the schema text `schema` and converts `text` with it, on an engine of its own (no Engine of "
        "the calling thread is touched). Raises SchemaError or RunError.");
  // The check runs on its own thread too, so the engine store of the calling thread is left as it
  // is.
  m.def("check_schema", &CheckSchemaApart, py::arg("path"), py::arg("text") = py::none(),
        "Compiles the schema at `path` (or `text` standing for its content) apart and returns its diagnostics, "
        "errors and warnings with their file, line and column.");
}
