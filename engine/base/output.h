#pragma once

// The console write primitives, the result text and HTML encoding.

#include <string>
#include <string_view>

#include "tralvex/host.h"

namespace tralvex {

void BindOutput(OutputSink* object, const std::string& webOrDesk);  // give_write_method
void WriteRaw(const std::string& text);
void WriteLine(const std::string& text);          // text + CR LF
void BlankLineThenLine(const std::string& text);  // CR LF + text + CR LF
void AppendResult(const std::string& text);
// The echo of a result piece, for callers that append to the result text
// themselves: gathered while no other console text comes between, and
// written in pieces by FlushEcho.
void EchoResult(std::string_view text);
// Writes the gathered echo: before any other console text or message box, at
// the host's yields, at the end of a text, before a new binding, and when a
// piece has grown large.
void FlushEcho();
std::string CollectResultText();  // GetResultText
std::string HtmlEncode(std::string_view text, bool keepSpaces);

}  // namespace tralvex
