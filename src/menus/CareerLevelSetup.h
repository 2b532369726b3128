#pragma once

#include <vector>

#include "platform/Behaviour.h"
#include "platform/Components.h"

namespace bunstack {

// One level card of the career map: its level's settings, and how the card looks on the map
// (locked, next to play, stars of the last win).
class CareerLevelSetup : public platform::Behaviour {
public:
    static void describe(platform::TypeBuilder<CareerLevelSetup>& t);

    platform::ObjectRef label;
    int levelID = 0;
    int levelPrize = 150;
    int careerGoalBallance = 1500;
    int careerAvailableTime = 300;
    bool canUseCandy = true;
    // Product numbers: 1 + the index in the customers' product list.
    std::vector<int> availableProducts;
    platform::ObjectRef levelStarsGo;
    // Entry k shows k stars.
    std::vector<platform::Material> starMats;
    float levelSavedTime = 0.0f;
    float timeDifference = 0.0f;

    void firstFrame() override;
    // The level's settings for the game scene, all in one go.
    void writeLevelSettings() const;
    // 0 to 3 stars by the seconds that were left at the last win.
    static int starsFor(float secondsLeft);

private:
    void showLocked();
    void showPlayable(int advance);
    void setLabel(const std::string& text) const;
    void showStars(int stars, const platform::Color* tint) const;
    void beat(bool on) const;
};

}  // namespace bunstack
