#pragma once

// Exception reports, message boxes and debug print primitives.

#include <cstdint>
#include <string>
#include <string_view>

namespace tralvex {

// The first words of a failure report.
inline constexpr const char* kReportHead = "E x c e p t i o n :   ";

// Message box of the first 2000 characters of the saved error + status line +
// context; when no host shows it, the whole text is written to the console.
void MessageBoxSavedError(const std::string& context);
// Message box (first 1000 characters) when message boxes are permitted; every
// caller also writes the text to the console.
void ShowMessage(const std::string& text);
// ShowMessage, then write-line.
void ReportError(const std::string& text);
// Where the engine is: nest, event, position with a text fragment, queue, file.
std::string ContextReport();
// Counts a reported failure and ends the text; also stops processing unless
// it is a 2048.
void EndTextWithReport(std::int32_t number);
// Report of a failure that ends the text.
void DirectReport(std::int32_t number, const std::string& description, const std::string& detail,
                  const std::string& procedure);
void DebugLine(const std::string& text);
void DebugWriteLine(const std::string& text);
void DebugIndented(const std::string& text);
std::string NulDisplay(std::string_view text);
std::string QueueDump();

}  // namespace tralvex
