#include "engine/diagnostics/reports.h"

namespace tralvex {

void MessageBoxSavedError(const std::string&) {}
void ShowMessage(const std::string&) {}
void ReportError(const std::string&) {}
std::string ContextReport() { return {}; }
void CatchReport(std::int32_t, const std::string&, const std::string&, const std::string&) {}
void DirectReport(std::int32_t, const std::string&, const std::string&, const std::string&) {}
void DebugLine(const std::string&) {}
void DebugWriteLine(const std::string&) {}
void DebugIndented(const std::string&) {}
std::string NulDisplay(std::string_view text) { return std::string(text); }
std::string QueueDump() { return {}; }

}  // namespace tralvex
