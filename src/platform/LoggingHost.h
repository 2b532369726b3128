#pragma once

#include "platform/HostActivity.h"

namespace platform {

class Log;

// The host activity off the phone: it only writes down each call it receives.
class LoggingHost : public HostActivity {
public:
    explicit LoggingHost(Log& log) : log_(log) {}
    void call(const std::string& method, const std::optional<std::string>& argument) override;

private:
    Log& log_;
};

}  // namespace platform
