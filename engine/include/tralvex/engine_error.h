#pragma once

// The engine's one failure type and its complete vocabulary of error numbers.
//
// A failure is a number and a description. Three numbers tell the routine
// that catches a failure what to do with it (kErrEndText, kErrToEvent,
// kErrStopAll); every other number is a host failure (a conversion, a file,
// memory), raised with the standard description of its number. The engine,
// the command-line runner and the workbench name every number through the
// constants below and format failures with ToString and ExceptionReport.
// This header needs nothing but the standard library.

#include <cstdint>
#include <exception>
#include <new>
#include <string>
#include <utility>

#include "tralvex/export.h"

namespace tralvex {

// ---- what the catching routine does ----------------------------------------
inline constexpr std::int32_t kErrEndText = 2048;  // the current text ends; project processing goes on
inline constexpr std::int32_t kErrToEvent = 2056;  // the report becomes the text of an "exc" event
inline constexpr std::int32_t kErrStopAll = 2064;  // the current text ends and all processing stops

// ---- host failures ----------------------------------------------------------
inline constexpr std::int32_t kErrNone = 0;                 // no failure (nothing saved yet)
inline constexpr std::int32_t kErrInvalidCall = 5;          // "Invalid procedure call or argument"
inline constexpr std::int32_t kErrOverflow = 6;             // "Overflow"
inline constexpr std::int32_t kErrOutOfMemory = 7;          // "Out of memory"
inline constexpr std::int32_t kErrSubscriptOutOfRange = 9;  // "Subscript out of range"
inline constexpr std::int32_t kErrEngineBusy = 10;          // a call on the engine is running on another thread
inline constexpr std::int32_t kErrDivisionByZero = 11;      // "Division by zero"
inline constexpr std::int32_t kErrTypeMismatch = 13;        // "Type mismatch"
inline constexpr std::int32_t kErrInternal = 51;            // "Internal error"
inline constexpr std::int32_t kErrBadFileName = 52;         // "Bad file name or number"
inline constexpr std::int32_t kErrFileNotFound = 53;        // "File not found"
inline constexpr std::int32_t kErrBadFileMode = 54;         // "Bad file mode"
inline constexpr std::int32_t kErrDeviceIO = 57;            // "Device I/O error"
inline constexpr std::int32_t kErrFileExists = 58;          // "File already exists"
inline constexpr std::int32_t kErrDiskFull = 61;            // "Disk full"
inline constexpr std::int32_t kErrBadRecord = 63;           // "Bad record number"
inline constexpr std::int32_t kErrTooManyFiles = 67;        // "Too many files"
inline constexpr std::int32_t kErrPermissionDenied = 70;    // "Permission denied"
inline constexpr std::int32_t kErrPathAccess = 75;          // "Path/File access error"
inline constexpr std::int32_t kErrPathNotFound = 76;        // "Path not found"
inline constexpr std::int32_t kErrObjectNotSet = 91;        // "Object variable or With block variable not set"

// The standard description of a host failure number; empty for kErrNone, the
// three catching classes and any number not listed above.
inline const char* StandardDescription(std::int32_t number) noexcept {
  switch (number) {
    case kErrInvalidCall: return "Invalid procedure call or argument";
    case kErrOverflow: return "Overflow";
    case kErrOutOfMemory: return "Out of memory";
    case kErrSubscriptOutOfRange: return "Subscript out of range";
    case kErrEngineBusy:
      return "Engine busy: a call on this engine, or on another engine created on its thread, is running on "
             "another thread";
    case kErrDivisionByZero: return "Division by zero";
    case kErrTypeMismatch: return "Type mismatch";
    case kErrInternal: return "Internal error";
    case kErrBadFileName: return "Bad file name or number";
    case kErrFileNotFound: return "File not found";
    case kErrBadFileMode: return "Bad file mode";
    case kErrDeviceIO: return "Device I/O error";
    case kErrFileExists: return "File already exists";
    case kErrDiskFull: return "Disk full";
    case kErrBadRecord: return "Bad record number";
    case kErrTooManyFiles: return "Too many files";
    case kErrPermissionDenied: return "Permission denied";
    case kErrPathAccess: return "Path/File access error";
    case kErrPathNotFound: return "Path not found";
    case kErrObjectNotSet: return "Object variable or With block variable not set";
    default: return "";
  }
}

// The one failure type of the engine: a number and a description.
class TRALVEX_API EngineError : public std::exception {
 public:
  EngineError(std::int32_t number, std::string description)
      : number_(number), description_(std::move(description)) {}
  // A host failure with the standard description of its number.
  explicit EngineError(std::int32_t number) : EngineError(number, StandardDescription(number)) {}

  std::int32_t number() const noexcept { return number_; }
  const std::string& description() const noexcept { return description_; }
  const char* what() const noexcept override { return description_.c_str(); }

  // Number, blank, description: "6 Overflow".
  std::string ToString() const { return std::to_string(number_) + " " + description_; }
  // The same failure with CR LF + context appended to its description: how a
  // routine adds where it was before it raises a failure again, as in
  // `throw CaughtError().WithContext("in ProcessFolder");`.
  EngineError WithContext(const std::string& context) const {
    return EngineError(number_, description_ + "\r\n" + context);
  }

 private:
  std::int32_t number_;
  std::string description_;
};

// The exception being handled, as an engine failure (call only inside a catch
// block): an EngineError as it is, running out of memory as kErrOutOfMemory,
// any other exception as kErrInternal with its text.
inline EngineError CaughtError() {
  try {
    throw;
  } catch (const EngineError& error) {
    return error;
  } catch (const std::bad_alloc&) {
    return EngineError(kErrOutOfMemory);
  } catch (const std::exception& error) {
    return EngineError(kErrInternal, std::string(StandardDescription(kErrInternal)) + ": " + error.what());
  } catch (...) {
    return EngineError(kErrInternal);
  }
}

// The exception report of a failure, the one form that the engine, the
// runner and the workbench show: "Exception " + number + " " + description,
// then CR LF + context when there is a context.
inline std::string ExceptionReport(const EngineError& error, const std::string& context = {}) {
  std::string report = "Exception " + error.ToString();
  if (!context.empty()) report += "\r\n" + context;
  return report;
}

}  // namespace tralvex
