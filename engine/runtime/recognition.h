#pragma once

// Event recognition: the current token against the event statements.

namespace tralvex {

// Finds the first statement that answers the current token and queues its
// actions (or reports the token as unrecognised).
void proc_Instruction();

}  // namespace tralvex
