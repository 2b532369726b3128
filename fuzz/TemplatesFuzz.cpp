// A shared template file (the customers'), then the game scene that copies them.
#include "MemoryAssets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::bootWith("templates/customers.json", data, size, "Game-c#");
    return 0;
}
