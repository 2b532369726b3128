#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Components.h"

namespace bunstack {

// A floating amount of money: shows its text, swells up while drifting upwards, then lingers for
// a moment and removes itself. It never leaves the stage: near an edge it stands in from it, and
// at the top it stops rising. With less motion it shows at its full size where it appears and
// fades away instead.
class TextMeshController : public platform::Behaviour {
public:
    static void describe(platform::TypeBuilder<TextMeshController>& t);

    platform::Vec3 startingSize;
    // Set by whoever made the copy, right after making it.
    std::string myText;
    // The smaller line beneath the amount; nothing shows there unless its creator says what.
    platform::ObjectRef breakdownLine;

    void firstFrame() override;
    // Puts the text for `key` from the language tables, with its values, on the line beneath.
    void showBreakdown(std::string_view key, std::vector<std::string> values);

    // For a field that names the template of a floating amount: a problem when it names one
    // without this behaviour (each payment would copy whatever it is). Empty is allowed.
    static std::optional<platform::FieldProblem> floatingTextTemplate(
        const platform::ObjectRef& ref, const char* field);

private:
    platform::Sequence scaleUp();
    // A text of the amount and its colours when whole.
    struct Letters {
        platform::ObjectRef object;
        platform::Color color;
        platform::Color outline;
    };
    platform::Sequence fadeInPlace();
    std::vector<Letters> letters();
    static void fade(const std::vector<Letters>& whole, float seen);
    void grow();
    void rise(float by);
    void keepOnStage();
    float fullSize(float scale) const;
};

}  // namespace bunstack
