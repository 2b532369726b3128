#pragma once

#include <string>
#include <vector>

#include "game/NextGame.h"
#include "platform/Behaviour.h"
#include "platform/Components.h"

namespace platform {
class PrefsStore;
}  // namespace platform

namespace bunstack {

// One level card of the career map: its level's settings, and how the card looks on the map
// (locked, next to play, stars of the last win, the player's bests).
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
    // Texts on the card that show the level's goal and time limit, written from the settings
    // above so that they never tell another level's story.
    platform::ObjectRef goalText;
    platform::ObjectRef timeText;
    void firstFrame() override;
    // The level's settings for the game scene, in the order they are handed over.
    std::vector<NextGame::Setting> levelSettings() const;
    // The seconds that were left at the last win, counted on the clock it was played on; the
    // level's whole time when it was never won.
    static float secondsLeftAtWin(const platform::PrefsStore& prefs, int levelID, int levelSeconds);
    // 0 to 3 stars by the seconds that were left at the last win.
    static int starsFor(float secondsLeft);
    // The values of the card's goal and time lines: "$300", "2:00".
    static std::string goalAmount(int goal);
    static std::string timeClock(int seconds);

private:
    void showLocked();
    void showPlayable(int advance);
    void showGoalAndTime() const;
    static void setText(const platform::ObjectRef& holder, const std::string& text);
    void showText(const platform::ObjectRef& holder, std::string_view key,
                  const std::string& value) const;
    void showStars(int stars, const platform::Color* tint) const;
    // The small sign on a card whose last win was played at the relaxed pace, made from the
    // map's template only then, so a card without one is as it always was.
    void showRelaxedSign();
    // The line of the level's best money and time left, made the same way for a won level only.
    void showBest();
    platform::GameObject* addSign(std::string_view templateName);
    void beat(bool on) const;
};

}  // namespace bunstack
