#include "engine/runtime/embedded_commands.h"

#include "engine/core/engine_state.h"
#include "engine/core/output.h"
#include "engine/diagnostics/errors.h"

namespace tralvex {

void RunEmbeddedCommand(const std::string& name, const std::string& parameter) {
  if (name == "hello") {
    HelloCommand(parameter);
    return;
  }
  RaiseError2064("Command `" + name + "` does not exist ...");
}

// Debugging is switched on for the greeting and is off afterwards, whatever it was.
void HelloCommand(const std::string& parameter) {
  State().flags.debug = true;
  WriteLine("hello " + parameter);
  State().flags.debug = false;
}

}  // namespace tralvex
