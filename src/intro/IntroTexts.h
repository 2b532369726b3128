#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/GameObject.h"
#include "platform/TextCatalogue.h"

// How the start card, the guide and the end panels write their lines: by key in the language
// tables (game/TextKeys.h), so each line follows the player's language.
namespace bunstack::intro_texts {

inline void say(const platform::TextCatalogue& texts, platform::GameObject* line,
                std::string_view key, std::vector<std::string> values = {}) {
    if (line && line->text) texts.show(*line->text, key, std::move(values));
}

inline std::string money(int amount) {
    // Built front to back: GCC 12 at -O3 sees an overlap in an insert at the front.
    std::string text = "$";
    text += std::to_string(amount);
    return text;
}

}  // namespace bunstack::intro_texts
