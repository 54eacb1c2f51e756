/*
 * Writes engine output and gathers result text. WriteLine ends a text with CR LF and
 * BlankLineThenLine puts one before it, both through WriteRaw. AppendResult accumulates into the
 * state's result text.
 */
#include "engine/core/output.h"

#include "engine/core/engine_state.h"

namespace tralvex {

void BindOutput(OutputSink*, const std::string&) {}
void WriteRaw(const std::string&) {}
void WriteLine(const std::string& text) { WriteRaw(text + "\r\n"); }
void BlankLineThenLine(const std::string& text) { WriteLine("\r\n" + text); }
void AppendResult(const std::string& text) { State().output.resultText += text; }
std::string CollectResultText() { return State().output.resultText; }
std::string HtmlEncode(std::string_view text, bool) { return std::string(text); }

}  // namespace tralvex
