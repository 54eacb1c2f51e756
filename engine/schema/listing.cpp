#include "engine/schema/listing.h"

namespace tralvex {

void PrintCompiledSchema() {}
void PrintEventStatement(std::int32_t) {}
std::string FormatActionRecord(const ActionRecord&) { return {}; }
void IndentedTrace(const std::string&, bool) {}

}  // namespace tralvex
