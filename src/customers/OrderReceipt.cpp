/*
 * Works out which drink was handed over, words the line about it, and changes the order's
 * pictures. No state is kept here: the caller passes in the pictures and the bubble. Pictures are
 * hidden by switching off their renderers, so the objects themselves stay, while a cross is added
 * as a child of the bubble.
 */
#include "customers/OrderReceipt.h"

#include <string_view>

#include "platform/Behaviour.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Saturating.h"

namespace bunstack {

using platform::GameObject;

namespace {

// The template of the cross over a wrong order's bubble.
constexpr std::string_view kWrongCross = "WrongOrderCross";

}  // namespace

int OrderReceipt::drinkIndex(int sideRequestId) {
    // ID 1 gives index 0 and ID 0 gives -1; the saturating step keeps the lowest int from
    // overflowing.
    return platform::saturatingSub(sideRequestId, 1);
}

std::string OrderReceipt::drinkLine(const std::string& customer, int index, int wanted) {
    return customer + " received a side-request, ID: " + std::to_string(index) +
           " - Original request ID was: " + std::to_string(wanted);
}

void OrderReceipt::hideProduct(const platform::ObjectRef& picture,
                               const std::vector<platform::ObjectRef>& icons) {
    hidePicture(picture);
    for (const auto& icon : icons)
        hidePicture(icon);
}

void OrderReceipt::hidePicture(const platform::ObjectRef& picture) {
    GameObject* o = picture.get();
    if (o && o->renderer) o->renderer->enabled = false;
}

void OrderReceipt::crossOut(const platform::Behaviour& customer, GameObject* bubble) {
    // A bubble that already has a child of this name gets no second cross.
    if (!bubble || bubble->findChild(kWrongCross)) return;
    GameObject* look = customer.engine().findTemplate(kWrongCross);
    GameObject* cross = look ? customer.instantiate(look, bubble->position(), {}) : nullptr;
    if (!cross) return;
    cross->setParent(bubble, false);
    // Set after parenting, because local values are relative to the parent: the cross takes the
    // template's offset and size within the bubble.
    cross->localPosition = look->localPosition;
    cross->localScale = look->localScale;
}

}  // namespace bunstack
