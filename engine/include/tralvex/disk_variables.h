#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "tralvex/export.h"

namespace tralvex {

// Named windows onto files that stay open between actions; each keeps its
// file's current position. Slot numbers follow the first-free-slot rule.
class TRALVEX_API Disk_variables {
 public:
  Disk_variables();
  ~Disk_variables();  // closes every variable still open
  Disk_variables(const Disk_variables&) = delete;
  Disk_variables& operator=(const Disk_variables&) = delete;

  std::string CloseAllVariables();
  void CloseVariable(const std::string& var_name);
  std::string GetVar(const std::string& full_var_name);
  void OpenFileLen(const std::string& name_with_positions);
  void OpenVariable(const std::string& middle_var_name, const std::string& Abs_FileName,
                    const std::string& HowOpen);
  std::int32_t GetIndexNotCreate(const std::string& name);
  void PutVar(const std::string& full_var_name, const std::string& var_value);
  std::int32_t GetIndexMayCreate(const std::string& name);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tralvex
