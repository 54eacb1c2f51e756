#pragma once

// The atomic replace behind every save: the text goes to a temporary file in
// the target's folder, which is then renamed over the target, so a failure
// or a kill never leaves a half-written file. Only a regular file (or
// nothing) is ever replaced: a folder, link, device, FIFO or socket named as
// the target is refused.

#include <string>

namespace tralvex {

// The step that failed; None on success.
enum class ReplaceStep { None, Target, Create, Write, Rename };

struct ReplaceOutcome {
  ReplaceStep failedStep = ReplaceStep::None;
  int error = 0;  // errno of the failing step; for Target, EISDIR or ELOOP or EINVAL
  bool ok() const { return failedStep == ReplaceStep::None; }
};

// Replaces the entry `name` of the open folder with a regular file holding
// the text; the file keeps the permissions of the one it replaces.
ReplaceOutcome ReplaceFileAt(int folder, const std::string& name, const std::string& text);
// Removes from the open folder the temporary files that a killed run left
// behind: named as ReplaceFileAt names them, of a process that no longer
// runs, and still without any permission bit as ReplaceFileAt makes them
// until they are whole. Failures are ignored.
void RemoveStrayTemporaries(int folder);

}  // namespace tralvex
