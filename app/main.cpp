/*
 * Picks what the program does from its first word and returns that command's result as the exit
 * code. The bot, soak and run commands get the remaining words and read them themselves; anything
 * else goes through parseCommandLine, whose mode selects help, preferences, a headless run or the
 * desktop. The build flags decide whether the run commands and the window exist at all.
 */
#include <iostream>
#include <string>
#include <vector>

#include "BotCommand.h"
#include "CommandLine.h"
#include "PrefsCommand.h"
#ifdef BUNSTACK_HAS_RUNS
#include "RunCommand.h"
#endif
#include "SoakCommand.h"
#include "game/GameRuns.h"
#include "game/IntroSwitch.h"
#include "platform/HeadlessRunner.h"
#include "roster/GameBehaviours.h"

#ifdef BUNSTACK_HAS_DESKTOP
#include "platform/desktop/DesktopRunner.h"
#endif

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    // A command counts only as the first word; the check for an empty list has to come before
    // args[0].
    if (!args.empty() && args[0] == "bot") {
        return bunstack::runBotCommand({args.begin() + 1, args.end()}, bunstack::registerTheGame,
                                       std::cout, std::cerr);
    }
    if (!args.empty() && args[0] == "soak") {
        return bunstack::runSoakCommand({args.begin() + 1, args.end()}, bunstack::registerTheGame,
                                        std::cout, std::cerr);
    }
#ifdef BUNSTACK_HAS_RUNS
    // The word itself is passed along too, since one function serves several run commands.
    if (!args.empty() && bunstack::isRunCommand(args[0])) {
        return bunstack::runRunCommand(args[0], {args.begin() + 1, args.end()},
                                       bunstack::registerTheGame, std::cout, std::cerr);
    }
#endif
    std::string error;
    const auto cmd = bunstack::parseCommandLine(args, error);
    if (!cmd) {
        // Here the usage follows an error, so it goes to stderr with exit 2; when asked for, it
        // goes to stdout with 0.
        std::cerr << "bunstack: " << error << "\n" << bunstack::kUsage;
        return 2;
    }
    // Set before any mode starts; the window's run rules below read it back.
    bunstack::IntroSwitch::on = bunstack::showsIntro(*cmd);
    switch (cmd->mode) {
        case bunstack::Command::Mode::Help:
            std::cout << bunstack::kUsage;
            return 0;
        case bunstack::Command::Mode::Prefs:
            return bunstack::runPrefsCommand(cmd->run.boot.prefsPath, cmd->prefsArgs, std::cout,
                                             std::cerr);
        case bunstack::Command::Mode::Headless:
            return platform::runHeadless(cmd->run, bunstack::registerTheGame, std::cout, std::cerr);
        case bunstack::Command::Mode::Window:
        case bunstack::Command::Mode::Screenshot:
#ifdef BUNSTACK_HAS_DESKTOP
            if (cmd->mode == bunstack::Command::Mode::Window) {
                // A copy, because cmd is const and only the window gets run rules; a screenshot
                // uses the parsed options as they are.
                platform::HeadlessOptions options = cmd->run;
                options.runs = bunstack::gameRunRules(bunstack::IntroSwitch::on);
                return platform::desktop::runDesktop(options, cmd->screenshotFile, cmd->framesGiven,
                                                     bunstack::registerTheGame, std::cerr);
            }
            return platform::desktop::runDesktop(cmd->run, cmd->screenshotFile, cmd->framesGiven,
                                                 bunstack::registerTheGame, std::cerr);
#else
            std::cerr << "bunstack: this build has no window; run it with --headless\n";
            return 2;
#endif
    }
    return 2;
}
