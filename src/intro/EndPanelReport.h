#pragma once

#include <vector>

#include "platform/Behaviour.h"
#include "platform/Components.h"
#include "platform/ObjectRef.h"
#include "platform/Sequence.h"

namespace bunstack {

// The numbers on the end panel as it comes up: after a win the money made against the goal, the
// time left, the stars earned one by one and the prize added; after a loss how far short the
// money was. Winning the last level shows the career's own ending on the panel.
class EndPanelReport : public platform::Behaviour {
public:
    static void describe(platform::TypeBuilder<EndPanelReport>& t);

    void firstFrame() override;

    // Scene data.
    platform::ObjectRef moneyLine;
    platform::ObjectRef timeLine;
    platform::ObjectRef prizeLine;
    // Beside the prize after a win: only the prize goes into the player's money, not the takings.
    platform::ObjectRef prizeNote;
    // The three stars, lit one by one.
    std::vector<platform::ObjectRef> stars;
    platform::Texture starOn;
    platform::Texture starOff;
    float secondsBetweenStars = 0.45f;
    // Shown instead of the level's look when the last level is won.
    platform::ObjectRef careerEnd;
    platform::ObjectRef careerEndLine;
    platform::ObjectRef background;
    platform::Color careerEndTint;
    int lastLevel = 24;

    // What the panel shows, kept so the tests and the bot can read it.
    bool won = false;
    int starsEarned = 0;

private:
    void reportWin();
    void reportLoss();
    void showCareerEnd(int level);
    void sayMoneyAgainstGoal();
    platform::Sequence lightTheStars(int count);
    bool gameWasWon() const;
};

}  // namespace bunstack
