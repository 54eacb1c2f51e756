#pragma once

// The compiled-schema listing and the indented trace print.

#include <cstdint>
#include <string>

#include "engine/base/engine_state.h"

namespace tralvex {

void PrintCompiledSchema();
void PrintEventStatement(std::int32_t number);
std::string FormatActionRecord(const ActionRecord& record);
void IndentedTrace(const std::string& text, bool withLineEnd);

}  // namespace tralvex
