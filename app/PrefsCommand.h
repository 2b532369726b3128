#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace bunstack {

// `bunstack prefs ...`: reads and writes the store, for players' support and for tests.
int runPrefsCommand(const std::string& path, const std::vector<std::string>& args,
                    std::ostream& out, std::ostream& err);

}  // namespace bunstack
