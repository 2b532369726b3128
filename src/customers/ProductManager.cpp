/*
 * Registers a product's fields with the type builder, together with three checks on their values.
 * A check returns a problem that names the field at fault, or nothing when the values hold. Two of
 * them guard the recipe, its count and its IDs, and the third guards the price.
 */
#include "customers/ProductManager.h"

#include <optional>
#include <string>

namespace bunstack {

namespace {

using platform::FieldProblem;

// The count may be lower than the number of IDs but not higher: with 4 IDs, 3 passes and 5 is
// refused. The sign is tested first, so the cast to an unsigned type only sees zero or more.
std::optional<FieldProblem> recipeFitsItsCount(const ProductManager& p) {
    if (p.totalIngredients < 0 ||
        static_cast<std::size_t>(p.totalIngredients) > p.ingredientsIDs.size()) {
        return FieldProblem{"totalIngredients",
                            std::to_string(p.totalIngredients) + " does not fit a recipe of " +
                                std::to_string(p.ingredientsIDs.size()) + " ingredient IDs"};
    }
    return std::nullopt;
}

// Stops at the first bad entry, so one problem is reported even when several IDs are wrong. The
// entry number in the message counts from 0, and an empty list passes.
std::optional<FieldProblem> ingredientIdsStartAtOne(const ProductManager& p) {
    for (std::size_t i = 0; i < p.ingredientsIDs.size(); ++i) {
        if (p.ingredientsIDs[i] < 1) {
            return FieldProblem{"ingredientsIDs", "entry " + std::to_string(i) + " is " +
                                                      std::to_string(p.ingredientsIDs[i]) +
                                                      "; ingredient IDs start at 1"};
        }
    }
    return std::nullopt;
}

}  // namespace

void ProductManager::describe(platform::TypeBuilder<ProductManager>& t) {
    t.name("ProductManager")
        .field("price", &ProductManager::price)
        .required("totalIngredients", &ProductManager::totalIngredients)
        .required("ingredientsIDs", &ProductManager::ingredientsIDs)
        .check(recipeFitsItsCount)
        .check(ingredientIdsStartAtOne)
        .check([](const ProductManager& p) -> std::optional<FieldProblem> {
            // The price is paid into the money made: a negative one would take money away.
            if (p.price < 0) return FieldProblem{"price", "must not be negative"};
            return std::nullopt;
        });
}

}  // namespace bunstack
