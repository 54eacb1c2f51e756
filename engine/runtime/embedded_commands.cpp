#include "engine/runtime/embedded_commands.h"

#include "engine/base/engine_state.h"
#include "engine/base/errors.h"
#include "engine/base/output.h"
#include "engine/runtime/action_names.h"

namespace tralvex {

bool IsEmbeddedCommand(const std::string& name) { return name == "hello"; }

void RunEmbeddedCommand(const std::string& name, const std::string& parameter) {
  if (IsEmbeddedCommand(name)) {
    HelloCommand(parameter);
    return;
  }
  RaiseError2064(UnknownCommandText(name));
}

// Debugging is switched on for the greeting and is off afterwards, whatever it was.
void HelloCommand(const std::string& parameter) {
  State().flags.debug = true;
  WriteLine("hello " + parameter);
  State().flags.debug = false;
}

}  // namespace tralvex
