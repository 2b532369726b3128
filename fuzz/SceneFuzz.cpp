// The game scene's file, loaded and played.
#include "MemoryAssets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::bootWith("scenes/game.json", data, size, "Game-c#");
    return 0;
}
