/*
 * Defines the run entry points: Go, which takes four texts, and Drain.
 */
#include "engine/core/run_driver.h"

namespace tralvex {

void Go(const std::string&, const std::string&, const std::string&, const std::string&) {}
void Drain() {}

}  // namespace tralvex
