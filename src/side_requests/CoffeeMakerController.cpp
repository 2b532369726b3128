/*
 * Mirrors the brewing flag onto the scene: each frame the light takes one of two materials and the
 * pour object is switched to match isOn. The cup drives the flags through startBrewing(), brewed()
 * and emptied(), in that order, and the display follows the next time frame() runs.
 */
#include "side_requests/CoffeeMakerController.h"

#include <optional>

#include "platform/GameObject.h"

namespace bunstack {

using platform::FieldProblem;

namespace {

constexpr std::size_t kLightOff = 0;
constexpr std::size_t kLightOn = 1;

std::optional<FieldProblem> lightAndPourAreThere(const CoffeeMakerController& c) {
    if (c.statusMat.size() < 2) {
        return FieldProblem{"statusMat",
                            "needs 2 looks (off, on), has " + std::to_string(c.statusMat.size())};
    }
    // A light object without a renderer is refused as well, since the looks are materials set on
    // that renderer.
    const platform::GameObject* light = c.lightGO.get();
    if (!light || !light->renderer) {
        return FieldProblem{"lightGO", "must name an object with a renderer"};
    }
    if (!c.pourGO.get()) return FieldProblem{"pourGO", "must name an object"};
    return std::nullopt;
}

}  // namespace

void CoffeeMakerController::describe(platform::TypeBuilder<CoffeeMakerController>& t) {
    using C = CoffeeMakerController;
    t.name("CoffeeMakerController")
        .field("isOn", &C::isOn)
        .field("isEmpty", &C::isEmpty)
        .required("processSfx", &C::processSfx)
        .required("lightGO", &C::lightGO)
        .required("pourGO", &C::pourGO)
        .required("statusMat", &C::statusMat)
        .check(lightAndPourAreThere);
}

void CoffeeMakerController::firstFrame() {
    showState(false);
}

void CoffeeMakerController::frame() {
    showState(isOn);
}

void CoffeeMakerController::showState(bool on) {
    const std::size_t look = on ? kLightOn : kLightOff;
    platform::GameObject* light = lightGO.get();
    // These guards skip just the light; the pour below is switched regardless.
    if (light && light->renderer && look < statusMat.size()) {
        light->renderer->setMaterial(statusMat[look]);
    }
    if (platform::GameObject* pour = pourGO.get()) pour->setActive(on);
}

void CoffeeMakerController::startBrewing() {
    isOn = true;
    isEmpty = false;
    playSfx();
}

// isEmpty stays false here, because the finished cup still occupies the machine until emptied() is
// called.
void CoffeeMakerController::brewed() {
    isOn = false;
}

void CoffeeMakerController::emptied() {
    isEmpty = true;
}

void CoffeeMakerController::playSfx() {
    if (auto& source = gameObject().sound) source->playUnlessPlaying(processSfx);
}

}  // namespace bunstack
