// The game in a web page: begins its boot from the page's arguments, which the page then runs a
// part at a time, and stays up between animation frames.
#include <algorithm>
#include <string>
#include <vector>

#include "game/GameRuns.h"
#include "game/IntroSwitch.h"
#include "platform/web/WebGame.h"
#include "roster/GameBehaviours.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // As in the window: the start card and the guide, but not for a page that plays an input
    // script (input=) unless it also asks for them (intro=1), so every recording plays as made.
    const bool asked = std::erase(args, std::string("--intro")) > 0;
    const bool scripted = std::find(args.begin(), args.end(), "--input") != args.end();
    bunstack::IntroSwitch::on = asked || !scripted;
    return platform::web::WebGame::start(args, bunstack::registerThePage,
                                         bunstack::gameRunRules(bunstack::IntroSwitch::on))
               ? 0
               : 1;
}
