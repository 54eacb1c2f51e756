/*
 * Converts texts between Python objects and engine byte strings using UTF-8 with surrogateescape
 * both ways. A str from invalid UTF-8 bytes keeps those bytes as lone surrogates, and encoding
 * restores them exactly.
 */
#include "python/src/python_text.h"

namespace py = pybind11;

namespace tralvex::python {

std::string EngineText(py::handle text) {
  if (PyUnicode_Check(text.ptr())) {
    const py::object encoded =
        py::reinterpret_steal<py::object>(PyUnicode_AsEncodedString(text.ptr(), "utf-8", "surrogateescape"));
    if (!encoded) throw py::error_already_set();
    return std::string(py::reinterpret_borrow<py::bytes>(encoded));
  }
  // Bytes, bytearray and memoryview are all copied to a new bytes object first.
  if (PyBytes_Check(text.ptr()) || PyByteArray_Check(text.ptr()) || PyMemoryView_Check(text.ptr())) {
    const py::object bytes = py::reinterpret_steal<py::object>(PyBytes_FromObject(text.ptr()));
    if (!bytes) throw py::error_already_set();
    return std::string(py::reinterpret_borrow<py::bytes>(bytes));
  }
  throw py::type_error("a text is a str or bytes, not " + std::string(py::str(py::type::of(text).attr("__name__"))));
}

py::object PythonText(const std::string& text, bool asBytes) {
  if (asBytes) return py::bytes(text);
  // Invalid bytes decode to surrogates rather than failing; an error is raised only if Python
  // itself reports one.
  PyObject* decoded = PyUnicode_DecodeUTF8(text.data(), static_cast<Py_ssize_t>(text.size()), "surrogateescape");
  if (decoded == nullptr) throw py::error_already_set();
  return py::reinterpret_steal<py::object>(decoded);
}

}  // namespace tralvex::python
