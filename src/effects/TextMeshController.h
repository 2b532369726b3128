#pragma once

#include <optional>
#include <string>

#include "platform/Behaviour.h"

namespace bunstack {

// A floating amount of money: shows its text, swells up while drifting upwards, then lingers for
// a moment and removes itself.
class TextMeshController : public platform::Behaviour {
public:
    static void describe(platform::TypeBuilder<TextMeshController>& t);

    platform::Vec3 startingSize;
    // Set by whoever made the copy, right after making it.
    std::string myText;

    void firstFrame() override;

    // For a field that names the template of a floating amount: a problem when it names one
    // without this behaviour (each payment would copy whatever it is). Empty is allowed.
    static std::optional<platform::FieldProblem> floatingTextTemplate(
        const platform::ObjectRef& ref, const char* field);

private:
    platform::Sequence scaleUp();
    void grow();
    void rise(float by);
};

}  // namespace bunstack
