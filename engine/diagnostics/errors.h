#pragma once

// Raising numbered failures, and the host failure numbers the engine uses
// where the platform would raise its own (conversion, file and range errors).

#include <cstdint>
#include <string>

#include "tralvex/engine_error.h"

namespace tralvex {

inline constexpr std::int32_t kErrEndText = 2048;   // ends the current text
inline constexpr std::int32_t kErrToEvent = 2056;   // becomes an "exc" event
inline constexpr std::int32_t kErrStopAll = 2064;   // stops all processing

// Host failure numbers.
inline constexpr std::int32_t kErrInvalidCall = 5;      // "Invalid procedure call or argument"
inline constexpr std::int32_t kErrOverflow = 6;         // "Overflow"
inline constexpr std::int32_t kErrOutOfMemory = 7;      // "Out of memory"
inline constexpr std::int32_t kErrDivisionByZero = 11;  // "Division by zero"
inline constexpr std::int32_t kErrTypeMismatch = 13;    // "Type mismatch"
inline constexpr std::int32_t kErrBadFileMode = 54;     // "Bad file mode"
inline constexpr std::int32_t kErrFileNotFound = 53;    // "File not found"
inline constexpr std::int32_t kErrPathAccess = 75;      // "Path/File access error"
inline constexpr std::int32_t kErrPathNotFound = 76;    // "Path not found"
inline constexpr std::int32_t kErrBadRecord = 63;       // "Bad record number"
inline constexpr std::int32_t kErrInternal = 51;        // "Internal error"

[[noreturn]] void RaiseError2048(const std::string& message);
[[noreturn]] void RaiseError2064(const std::string& message);
[[noreturn]] void RaiseNumbered(const std::string& message, std::int32_t number);
// Raises the saved error again with CR LF + context appended to its description.
[[noreturn]] void ReRaiseSaved(const std::string& context);
// Stores number and description as the saved error.
void SaveError(std::int32_t number, const std::string& description);
// Host failures with their standard descriptions.
[[noreturn]] void RaiseTypeMismatch();
[[noreturn]] void RaiseOverflow();
[[noreturn]] void RaiseDivisionByZero();
[[noreturn]] void RaiseInvalidCall();
[[noreturn]] void RaiseFileError(std::int32_t number, const std::string& description);
// The exception being handled as an engine failure (call inside a catch
// block): EngineError as it is, out of memory as 7, anything else as 51.
EngineError CaughtError();

}  // namespace tralvex
