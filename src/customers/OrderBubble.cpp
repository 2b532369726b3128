/*
 * Builds the pictures in a speech bubble by copying templates, posing the copies and hanging them
 * in the holder. When an order has both a product and a drink, the product has to be shown first,
 * because showSideRequest takes its picture and moves it up. Each function hands back the copy, or
 * null when none could be made, and keeps no record of it.
 */
#include "customers/OrderBubble.h"

#include <string>

#include "game/SceneTags.h"
#include "kitchen/ProductMover.h"
#include "platform/Behaviour.h"
#include "platform/GameObject.h"
#include "side_requests/SideRequestMover.h"

namespace bunstack {

using platform::GameObject;
using platform::Vec3;

namespace {

// Planes turned to face the room, quads turned half round.
const Vec3 kPlaneFacingRoom{90.0f, 180.0f, 0.0f};
const Vec3 kQuadFacingRoom{0.0f, 180.0f, 0.0f};
const Vec3 kProductPictureScale{0.18f, 0.1f, 0.13f};
const Vec3 kSideRequestPictureScale{0.7f, 0.7f, 0.001f};
constexpr float kSideRequestBelowAnchor = 0.65f;
constexpr float kProductAboveAnchor = 0.4f;
constexpr std::size_t kBrewedLook = 1;

}  // namespace

GameObject* OrderBubble::showProduct(const platform::Behaviour& owner,
                                     const platform::ObjectRef& product, const Vec3& anchor,
                                     GameObject& holder) {
    GameObject* picture = owner.instantiate(product, anchor, kPlaneFacingRoom);
    if (!picture) return nullptr;
    picture->name = "customerNeeds";
    picture->localScale = kProductPictureScale;
    picture->setParent(&holder);
    return picture;
}

GameObject* OrderBubble::showSideRequest(const platform::Behaviour& owner,
                                         const platform::ObjectRef& sideRequest, const Vec3& anchor,
                                         GameObject& holder, GameObject* productPicture) {
    GameObject* picture = owner.instantiate(
        sideRequest, anchor + Vec3{0.0f, -kSideRequestBelowAnchor, 0.0f}, kQuadFacingRoom);
    // Returning before the product is moved leaves it at the anchor when there is no drink picture
    // to make room for.
    if (!picture) return nullptr;
    if (productPicture) {
        // With the anchor at y 2.0, the drink sits at 1.35 and the product goes from 2.0 to 2.4.
        // The shift is relative, so a second call with the same picture would raise it again.
        productPicture->setPosition(productPicture->position() +
                                    Vec3{0.0f, kProductAboveAnchor, 0.0f});
    }
    picture->localScale = kSideRequestPictureScale;
    picture->setParent(&holder);
    if (auto* mover = picture->getBehaviour<SideRequestMover>()) {
        // The bubble shows the drink as the customer wants it: ready.
        if (mover->beforeAfterMat.size() > kBrewedLook) {
            // The size check above means a side request with fewer than two materials keeps the
            // look it was copied with.
            mover->setMaterial(mover->beforeAfterMat[kBrewedLook]);
        }
        mover->enabled = false;
    }
    return picture;
}

GameObject* OrderBubble::showIcon(const platform::Behaviour& owner,
                                  const platform::ObjectRef& ingredient, const Vec3& place,
                                  GameObject& holder, std::size_t index, bool shown) {
    GameObject* copy = owner.instantiate(ingredient, place, kPlaneFacingRoom);
    if (!copy) return nullptr;
    // Replaces the tag that came with the template, so that a look-up by tag finds the copy as an
    // icon.
    copy->tag = scene_tags::kIngredientIcon;
    copy->name = "helperIngredient #" + std::to_string(index);
    if (auto* mover = copy->getBehaviour<ProductMover>()) mover->enabled = false;
    copy->setParent(&holder);
    // A hidden icon is still created, parented and returned; only its renderer is off, so the
    // caller can reveal it later by enabling that.
    if (!shown && copy->renderer) copy->renderer->enabled = false;
    return copy;
}

}  // namespace bunstack
