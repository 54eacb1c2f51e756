#include "engine/runtime/dialog.h"

namespace tralvex {

void proc_Dialog_with_Text() {}
void proc_Instruction() {}
void Print_Current_Dialog(bool) {}
std::string NestNames() { return {}; }
std::string NestLine() { return {}; }
bool NestPatternMatches(const std::vector<std::int32_t>&) { return false; }

}  // namespace tralvex
