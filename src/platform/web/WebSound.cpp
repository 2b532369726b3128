/*
 * Hands clips to the page's audio and passes on play, stop and volume calls. Names still to make
 * wait in a queue that makeOne works off one per call, and play takes a clip out of turn if it is
 * still waiting. Each call into the page does nothing while Module.page is unset.
 */
#include "platform/web/WebSound.h"

#include <emscripten.h>

#include <algorithm>

#include "platform/ClipCatalogue.h"
#include "platform/ClipSynth.h"

namespace platform::web {

namespace {

// clang-format off
EM_JS(void, addClip, (const char* name, const short* samples, int count, int rate), {
    if (Module.page) Module.page.addClip(UTF8ToString(name), HEAP16.slice(samples >> 1, (samples >> 1) + count), rate);
});
EM_JS(void, playClip, (int source, const char* name, double volume), {
    if (Module.page) Module.page.playClip(source, UTF8ToString(name), volume);
});
EM_JS(void, stopClip, (int source), { if (Module.page) Module.page.stopClip(source); });
EM_JS(void, setVolume, (double volume), { if (Module.page) Module.page.setVolume(volume); });
// clang-format on

}  // namespace

WebSound::WebSound(const ClipCatalogue& clips) : clips_(clips), toMake_(clips.names()) {
    // Reversed so that makeOne can pop names cheaply from the back and still follow the
    // catalogue's order.
    std::reverse(toMake_.begin(), toMake_.end());
}

bool WebSound::makeOne() {
    if (toMake_.empty()) return false;
    const std::string name = std::move(toMake_.back());
    toMake_.pop_back();
    make(name);
    return !toMake_.empty();
}

void WebSound::make(const std::string& name) {
    const ClipRecipe* recipe = clips_.find(name);
    if (!recipe) return;
    const auto samples = ClipSynth::synthesize(*recipe, kSampleRate);
    // The page's slice copies the samples out of the heap, so the vector may go once this returns.
    addClip(name.c_str(), samples.data(), static_cast<int>(samples.size()), kSampleRate);
}

void WebSound::play(int sourceId, const std::string& clip, float volume) {
    if (const auto waiting = std::find(toMake_.begin(), toMake_.end(), clip);
        waiting != toMake_.end()) {
        // Out of the queue first, so makeOne does not synthesise it again.
        toMake_.erase(waiting);
        make(clip);
    }
    playClip(sourceId, clip.c_str(), static_cast<double>(volume));
}

void WebSound::stop(int sourceId) {
    stopClip(sourceId);
}

void WebSound::setGlobalVolume(float volume) {
    setVolume(static_cast<double>(volume));
}

}  // namespace platform::web
