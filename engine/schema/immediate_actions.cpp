#include "engine/schema/immediate_actions.h"

namespace tralvex {

int RunImmediateAction() { return kImmediateDone; }

}  // namespace tralvex
