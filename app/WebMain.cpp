// The game in a web page: boots from the page's arguments and stays up between animation frames.
#include <string>
#include <vector>

#include "platform/web/WebGame.h"
#include "roster/GameBehaviours.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return platform::web::WebGame::start(args, bunstack::registerGameBehaviours) ? 0 : 1;
}
