#pragma once

// What the compiled schema does that ties one file's conversion to other
// files or to the order of the folder walk (for runners that convert the
// files of a unit apart, in several threads).

#include "tralvex/unit_files.h"

namespace tralvex {

// Reads the statements and the action table; changes nothing.
CrossFileUse FindCrossFileUse();

}  // namespace tralvex
