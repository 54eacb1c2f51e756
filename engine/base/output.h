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
std::string CollectResultText();  // GetResultText
std::string HtmlEncode(std::string_view text, bool keepSpaces);

}  // namespace tralvex
