/*
 * Compares two stacks position by position, so 1, 2, 3 does not match 1, 3, 2; two empty stacks
 * match.
 */
#include "customers/RecipeCheck.h"

namespace bunstack {

bool RecipeCheck::matches(const std::vector<int>& delivered, const std::vector<int>& recipe) {
    // Equal sizes keep the loop's index inside both lists.
    if (delivered.size() != recipe.size()) return false;
    for (std::size_t i = 0; i < recipe.size(); ++i) {
        if (delivered[i] != recipe[i]) return false;
    }
    return true;
}

}  // namespace bunstack
