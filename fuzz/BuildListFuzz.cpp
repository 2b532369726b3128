// The build list, then every scene it names, as at start-up.
#include "MemoryAssets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::bootWith("build.json", data, size, "");
    return 0;
}
