#pragma once

#include <optional>
#include <string>

namespace platform {

// The app's host activity (the Android side on phones). The game calls it by method name with no
// argument or one text and relies on no result; a call may throw, and the engine drops it.
class HostActivity {
public:
    virtual ~HostActivity() = default;
    virtual void call(const std::string& method, const std::optional<std::string>& argument) = 0;
};

}  // namespace platform
