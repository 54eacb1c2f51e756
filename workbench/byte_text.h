#pragma once

// Conversions between the workbench's byte texts (std::string, as the engine
// keeps them) and the toolkit's texts.

#include <QString>
#include <cstdint>
#include <string>

namespace qelm {

// Display only: UTF-8 decoded, invalid bytes shown as replacement characters.
QString FromBytes(const std::string& bytes);
// UTF-8 encoded.
std::string ToBytes(const QString& text);

// How a line break typed or shown in an element box is written in bytes.
enum class LineEnd { CrLf, Lf };

// The line end a window of bytes uses: CR LF when it holds a CR LF pair, LF
// when it holds a line feed without CR, otherwise `fallback`.
LineEnd DetectLineEnd(const std::string& bytes, LineEnd fallback);
// True when the bytes hold both CR LF pairs and line feeds without CR: such a
// window cannot be shown plainly without losing which line end was which.
bool HasMixedLineEnds(const std::string& bytes);

// The text an element box shows for `bytes`, reversible by BoxToBytes with the
// same line end: line ends become line breaks; every byte the box could not
// give back unchanged (invalid UTF-8, a line end of the other kind, NUL, the
// toolkit's own separator characters) becomes the code unit U+DC00 + byte.
// caret (0-based byte offset, in/out) is carried to the same place.
QString BytesToBox(const std::string& bytes, LineEnd lineEnd, std::int64_t& caret);
// The bytes behind a box text (line breaks as U+2029 or "\n"); caret
// (0-based code-unit offset, in/out) is carried to the same place.
std::string BoxToBytes(const QString& box, LineEnd lineEnd, std::int64_t& caret);

}  // namespace qelm
