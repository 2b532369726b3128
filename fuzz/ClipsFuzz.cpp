// The sound catalogue; what it takes is synthesised at a low rate so a run stays quick.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ClipCatalogue.h"
#include "platform/ClipSynth.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto catalogue = platform::ClipCatalogue::parse(text, error);
    if (!catalogue) return 0;
    for (const auto& name : catalogue->names()) {
        const auto samples = platform::ClipSynth::synthesize(*catalogue->find(name), 800);
        platform::ClipSynth::toWav(samples, 800);
    }
    return 0;
}
