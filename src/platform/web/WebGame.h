#pragma once

#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/FrameLoop.h"
#include "platform/GameBoot.h"
#include "platform/RunRecorder.h"
#include "platform/RunSetup.h"
#include "platform/web/WebFrontend.h"
#include "platform/web/WebSound.h"

namespace platform::web {

// The game running in the page: one engine, booted as the program boots it, stepped by the
// page's animation frames. The page reaches it through the functions WebGame.cpp exports.
class WebGame {
public:
    // Reads the page's query as arguments (--seed N, --input FILE, --scene NAME) and begins
    // the boot; the page then calls startSome() until the game is ready, each call a part of the
    // boot, so the browser is never held for the whole of it. A bad argument or bad data is one
    // line on the console and on the page, and no game.
    // The player's own games are kept as runs by `runs`.
    static bool start(const std::vector<std::string>& args,
                      GameBoot::RegisterBehaviours registerAll, const RunRules& runs);
    enum class Starting { More, Ready, Failed };
    // Parts of the boot for about `budgetMs` (at least one part), then the first scene.
    static Starting startSome(double budgetMs);
    // The game, once it is ready.
    static WebGame* running();

    // One animation frame, `realSeconds` after the last: the fixed steps that time calls for (a
    // page stepping by the fixed step passes exactly that, and gets one step).
    void frame(double realSeconds);
    long frames() const { return loop_.frames(); }
    // A pointer event's point on the screen (kind 0 press, 1 move, 2 release, 3 cancel, at the
    // page's CSS pixel x, y). A finger that has not moved since its press stays at the press's
    // place in the world, though the page changed size between (the browser's bars hiding),
    // so its release taps what the press began on.
    Vec2 pointerAt(int kind, int id, bool mouse, double x, double y);
    std::string dump();
    // The screen as the page's accessible layer reads it (see bunstack_screen_reading).
    std::string screenReading();
    Engine& engine() { return engine_; }
    // The page was hidden: the game so far is kept, as it may never come back.
    void hidden();
    WebFrontend& frontend() { return frontend_; }

    // A sound clip not yet made for the page, made now; false once every clip is there.
    bool makeOneSound() { return sound_ && sound_->makeOne(); }

private:
    WebGame();
    bool startPart();
    bool finishStart();

    Engine engine_;
    RunSetup run_;
    HeadlessOptions options_;
    WebFrontend frontend_;
    FrameLoop loop_;
    std::unique_ptr<WebSound> sound_;
    std::unique_ptr<RunRecorder> recorder_;
    std::string sceneShown_;  // the scene the page was last told of
    struct Press {
        int id = 0;
        bool mouse = false;
        double x = 0.0, y = 0.0;  // on the page
        Vec3 world;
        bool moved = false;
    };
    std::optional<Press> press_;
    RunRules runs_;
    std::ostringstream errors_;
    bool ready_ = false;
};

}  // namespace platform::web
