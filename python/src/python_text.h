#pragma once

// Texts between Python and the engine. The engine's texts are bytes; a str
// crosses as UTF-8, with bytes that are not UTF-8 kept as lone surrogates
// (surrogateescape), so that any text makes the round trip unchanged.

#include <pybind11/pybind11.h>

#include <string>

namespace tralvex::python {

// A str or a bytes-like object as engine bytes; TypeError for anything else.
std::string EngineText(pybind11::handle text);
// Engine bytes as a str, or as bytes when `asBytes`.
pybind11::object PythonText(const std::string& text, bool asBytes = false);

}  // namespace tralvex::python
