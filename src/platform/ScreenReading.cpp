/*
 * Reads the active scene for an accessible layer and passes that layer's commands back to the
 * engine's focus. Names come from the engine's text tables, with the scene's or object's own name
 * when the tables have no text. A command carries an index and a name from an earlier reading, and
 * both are checked against the buttons there now before the focus is asked to do anything.
 */
#include "platform/ScreenReading.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"

namespace platform {

namespace {

// The tables' text for `key`, or "" when they have none.
std::string tableText(const Engine& engine, const std::string& key) {
    const auto& table = engine.texts().table();
    const auto found = table.find(key);
    return found == table.end() ? std::string() : found->second;
}

GameObject* buttonAt(Engine& engine, std::size_t index, std::string_view name) {
    // The buttons may have changed since the caller read them: index 2 named Buy finds nothing if
    // slot 2 now holds Sell.
    const std::vector<FocusButton> list = engine.focus().buttons();
    if (index >= list.size() || list[index].name != name) return nullptr;
    return list[index].button.get();
}

}  // namespace

std::string ScreenReading::screenName(Engine& engine) {
    const std::string& scene = engine.activeSceneName();
    const std::string named = tableText(engine, "screen." + scene);
    return named.empty() ? scene : named;
}

std::vector<ScreenReading::Button> ScreenReading::buttons(Engine& engine) {
    const std::string& scene = engine.activeSceneName();
    std::vector<Button> out;
    for (const FocusButton& b : engine.focus().buttons()) {
        Button read{b.name, b.text, b.box, b.focused};
        // An empty table text counts as none, so the search goes on to the next name.
        if (read.label.empty()) read.label = tableText(engine, "button." + scene + "." + b.name);
        if (read.label.empty()) read.label = tableText(engine, "button." + b.name);
        if (read.label.empty()) read.label = b.name;
        out.push_back(std::move(read));
    }
    return out;
}

bool ScreenReading::focus(Engine& engine, std::size_t index, std::string_view name) {
    GameObject* button = buttonAt(engine, index, name);
    return button && engine.focus().focus(*button);
}

bool ScreenReading::activate(Engine& engine, std::size_t index, std::string_view name) {
    GameObject* button = buttonAt(engine, index, name);
    return button && engine.focus().activate(*button);
}

}  // namespace platform
