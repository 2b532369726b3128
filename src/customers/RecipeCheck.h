#pragma once

#include <vector>

namespace bunstack {

// Whether a plate matches a recipe: the same ingredient IDs in the same stacking order, no more
// and no fewer.
class RecipeCheck {
public:
    static bool matches(const std::vector<int>& delivered, const std::vector<int>& recipe);
};

}  // namespace bunstack
