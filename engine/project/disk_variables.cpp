#include "tralvex/disk_variables.h"

namespace tralvex {

struct Disk_variables::Impl {};

Disk_variables::Disk_variables() : impl_(std::make_unique<Impl>()) {}
Disk_variables::~Disk_variables() = default;
std::string Disk_variables::CloseAllVariables() { return {}; }
void Disk_variables::CloseVariable(const std::string&) {}
std::string Disk_variables::GetVar(const std::string&) { return {}; }
void Disk_variables::OpenFileLen(const std::string&) {}
void Disk_variables::OpenVariable(const std::string&, const std::string&, const std::string&) {}
std::int32_t Disk_variables::GetIndexNotCreate(const std::string&) { return 0; }
void Disk_variables::PutVar(const std::string&, const std::string&) {}
std::int32_t Disk_variables::GetIndexMayCreate(const std::string&) { return 0; }

}  // namespace tralvex
