/*
 * Logs a call as [host] name("argument"), or name() when the argument is absent.
 */
#include "platform/LoggingHost.h"

#include "platform/Log.h"

namespace platform {

void LoggingHost::call(const std::string& method, const std::optional<std::string>& argument) {
    log_.write("[host] " + method + (argument ? "(\"" + *argument + "\")" : "()"));
}

}  // namespace platform
