#pragma once

#include <nlohmann/json.hpp>

namespace platform {

class Engine;

// A JSON snapshot of every live object: placement, looks and each behaviour's declared fields.
nlohmann::json dumpScene(Engine& engine);

}  // namespace platform
