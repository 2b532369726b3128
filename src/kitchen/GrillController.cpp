/*
 * Turns what happens to the ingredient on the grill into four flags, a status light and a sound.
 * The ProductMover of that ingredient calls take, cooked, burnt and freed as its own timers and
 * drags go on; no timing is done here. Those calls leave the light alone: frame works its look out
 * anew from the flags, so a changed flag shows at the next frame call. The check given to describe
 * reports a grill whose light could not show all three looks.
 */
#include "kitchen/GrillController.h"

#include <optional>
#include <string>

#include "platform/GameObject.h"

namespace bunstack {

namespace {

constexpr std::size_t kLightIdle = 0;
constexpr std::size_t kLightWarm = 1;
constexpr std::size_t kLightBurnt = 2;
constexpr std::size_t kLightLooks = 3;

std::optional<platform::FieldProblem> lightCanShowEveryState(const GrillController& g) {
    if (g.statusMat.size() < kLightLooks) {
        return platform::FieldProblem{"statusMat", "needs 3 looks (idle, cooked, burnt), has " +
                                                       std::to_string(g.statusMat.size())};
    }
    const platform::GameObject* light = g.lightGO.get();
    if (!light || !light->renderer) {
        return platform::FieldProblem{"lightGO", "must name an object with a renderer"};
    }
    return std::nullopt;
}

}  // namespace

void GrillController::describe(platform::TypeBuilder<GrillController>& t) {
    using G = GrillController;
    t.name("GrillController")
        .field("isOn", &G::isOn)
        .field("isEmpty", &G::isEmpty)
        .field("isWarm", &G::isWarm)
        .field("isOverburned", &G::isOverburned)
        .required("frySfx", &G::frySfx)
        .required("readySfx", &G::readySfx)
        .required("overburnSfx", &G::overburnSfx)
        .required("lightGO", &G::lightGO)
        .required("statusMat", &G::statusMat)
        .check(lightCanShowEveryState);
}

void GrillController::firstFrame() {
    showLight(kLightIdle);
}

void GrillController::frame() {
    // Warm is tested first, so burnt has to clear isWarm or the light would stay on the cooked
    // look. While something cooks, neither flag is set and the idle look stays.
    if (isWarm) {
        showLight(kLightWarm);
    } else if (isOverburned) {
        showLight(kLightBurnt);
    } else {
        showLight(kLightIdle);
    }
}

void GrillController::showLight(std::size_t look) {
    platform::GameObject* light = lightGO.get();
    if (!light || !light->renderer || look >= statusMat.size()) return;
    light->renderer->setMaterial(statusMat[look]);
}

void GrillController::take() {
    isOn = true;
    // checkCorrectPlacementOnProcessor in ProductMover turns away a raw ingredient while this is
    // false.
    isEmpty = false;
    playSfx(frySfx);
}

void GrillController::cooked() {
    isWarm = true;
    playSfx(readySfx);
}

void GrillController::burnt() {
    playSfx(overburnSfx);
    isEmpty = false;
    isWarm = false;
    isOn = true;
    isOverburned = true;
}

// Nothing on it can still be burnt: only a burnt ingredient sets that flag, and it leaves the
// grill only through the bin.
void GrillController::freed() {
    isEmpty = true;
    isWarm = false;
    isOn = false;
    isOverburned = false;
}

void GrillController::playSfx(const platform::SoundClip& _sfx) {
    if (auto& source = gameObject().sound) source->playUnlessPlaying(_sfx);
}

}  // namespace bunstack
