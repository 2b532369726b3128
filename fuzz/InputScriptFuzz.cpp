// The input script parser, and the script played on a few objects it may name.
#include <cstdint>
#include <string>

#include "platform/Engine.h"
#include "platform/ScriptedInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    platform::Engine engine;
    engine.createObject("ServingPlate").localPosition = {2, -3, 0};
    engine.createObject("Guest").tag = "customer";
    std::string error;
    const auto script = platform::ScriptedInput::parse(text, "fuzz.txt", engine, error);
    if (!script) return 0;
    engine.setInputSource(script.get());
    for (int frame = 0; frame < 40; ++frame)
        engine.step(0.02);
    return 0;
}
