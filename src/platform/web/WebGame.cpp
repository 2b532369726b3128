#include "platform/web/WebGame.h"

#include <emscripten.h>

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/SceneDump.h"
#include "platform/ScreenReading.h"

namespace platform::web {

namespace {

std::unique_ptr<WebGame> g_game;

// clang-format off
// The browser's reduced-motion wish, the default of the game's less-motion setting.
EM_JS(int, browserPrefersLessMotion, (), {
    return typeof matchMedia === "function" && matchMedia("(prefers-reduced-motion: reduce)").matches
               ? 1
               : 0;
});

EM_JS(void, pageFailed, (const char* line), {
    if (Module.page) Module.page.failed(UTF8ToString(line));
});
EM_JS(void, pageLeave, (), {
    if (Module.page && Module.page.leave) Module.page.leave();
});
EM_JS(void, pageSceneShown, (const char* name), {
    if (Module.page && Module.page.sceneShown) Module.page.sceneShown(UTF8ToString(name));
});
// clang-format on

// The run set-up's error, one line after the program's name.
std::string firstLine(const std::ostringstream& errors) {
    std::string line = errors.str().substr(0, errors.str().find('\n'));
    const std::string prefix = "bunstack: ";
    if (line.rfind(prefix, 0) == 0) line.erase(0, prefix.size());
    return line;
}

bool fail(const std::string& line) {
    std::cerr << "bunstack: " << line << std::endl;
    pageFailed(line.c_str());
    return false;
}

// The page's query, as the few arguments a page run takes.
bool readArguments(const std::vector<std::string>& args, HeadlessOptions& o, std::string& error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (i + 1 >= args.size()) {
            error = "argument " + a + " needs a value";
            return false;
        }
        const std::string& value = args[++i];
        if (a == "--seed") {
            std::uint64_t seed = 0;
            const auto r = std::from_chars(value.data(), value.data() + value.size(), seed);
            if (r.ec != std::errc() || r.ptr != value.data() + value.size()) {
                error = "seed must be a whole number 0 or more, not '" + value + "'";
                return false;
            }
            o.boot.seed = seed;
            o.boot.seeded = true;
        } else if (a == "--date") {
            o.boot.today = CalendarDate::parse(value);
            if (!o.boot.today) {
                error = "date must be a day as YYYY-MM-DD from 1970-01-01, not '" + value + "'";
                return false;
            }
        } else if (a == "--input") {
            // A script plays what this player did not do: never on the player's saved game.
            o.inputFile = value;
            o.boot.throwawayStore = true;
        } else if (a == "--scene") {
            o.scene = value;
        } else {
            error = "unknown argument '" + a + "'";
            return false;
        }
    }
    return true;
}

}  // namespace

WebGame::WebGame() : frontend_(engine_), loop_(engine_, frontend_) {}

WebGame* WebGame::running() {
    return g_game && g_game->ready_ ? g_game.get() : nullptr;
}

bool WebGame::start(const std::vector<std::string>& args, GameBoot::RegisterBehaviours registerAll,
                    const RunRules& runs) {
    std::unique_ptr<WebGame> game(new WebGame());
    HeadlessOptions& o = game->options_;
    o.boot.assetsDir = "/assets";
    o.boot.prefsPath = "bunstack.prefs";
    o.boot.todayFromClock = true;
    std::string error;
    if (!readArguments(args, o, error)) return fail(error);
    game->runs_ = runs;
    game->run_.startPreparing(game->engine_, o, std::move(registerAll), std::cout, game->errors_);
    g_game = std::move(game);
    return true;
}

WebGame::Starting WebGame::startSome(double budgetMs) {
    if (!g_game) return Starting::Failed;
    if (g_game->ready_) return Starting::Ready;
    const double until = emscripten_get_now() + budgetMs;
    do {
        if (!g_game->startPart()) {
            fail(firstLine(g_game->errors_));
            g_game.reset();
            return Starting::Failed;
        }
    } while (!g_game->ready_ && emscripten_get_now() < until);
    return g_game->ready_ ? Starting::Ready : Starting::More;
}

bool WebGame::startPart() {
    if (!run_.prepared()) return run_.prepareNext();
    ready_ = finishStart();
    return ready_;
}

bool WebGame::finishStart() {
    if (const ClipCatalogue* clips = run_.boot().clips()) {
        sound_ = std::make_unique<WebSound>(*clips);
        engine_.sound().setBackend(sound_.get());
    }
    // The player's page shows the host's panels (Quit, privacy, the advert). A confirmed Quit
    // leaves the page where it can; the game's page host shows the thanks screen meanwhile, and
    // for good where the page cannot be left. A scripted page keeps the logging host, as a
    // scripted window does.
    if (!run_.script()) {
        engine_.setInputSource(&frontend_.pointer());
        engine_.input().prefersLessMotion = browserPrefersLessMotion() != 0;
        const auto leave = [] { pageLeave(); };
        if (!run_.showPanels(engine_, leave, errors_)) return false;
        // The player's own games are kept as runs, the input heard as the game hears it.
        if (!runs_.scene.empty()) {
            recorder_ = std::make_unique<RunRecorder>(engine_, engine_.inputSource(), runs_);
            engine_.setInputSource(recorder_.get());
        }
    }
    return run_.loadFirstScene(engine_, options_, errors_);
}

void WebGame::frame(double realSeconds) {
    loop_.runRealTime(realSeconds);
    std::cout.flush();
    // The page takes a new version of itself only at a safe point: it is told each scene.
    if (engine_.activeSceneName() != sceneShown_) {
        sceneShown_ = engine_.activeSceneName();
        pageSceneShown(sceneShown_.c_str());
    }
}

platform::Vec2 WebGame::pointerAt(int kind, int id, bool mouse, double x, double y) {
    // The camera as the page is now (a resize is otherwise seen at the next frame).
    frontend_.pumpEvents();
    const Vec2 at = frontend_.fromPage(static_cast<float>(x), static_cast<float>(y));
    const bool same = press_ && press_->id == id && press_->mouse == mouse;
    if (kind == 0) {
        press_ = Press{id, mouse, x, y, engine_.camera().screenToWorld(at), false};
        return at;
    }
    if (!same) return at;
    if (x != press_->x || y != press_->y) press_->moved = true;
    const Vec2 kept = press_->moved ? at : engine_.camera().worldToScreen(press_->world);
    if (kind == 2 || kind == 3) press_.reset();
    return kept;
}

void WebGame::hidden() {
    frontend_.pointer().loseFocus();
    engine_.setFocus(false);
    if (recorder_) recorder_->keep();
}

std::string WebGame::screenReading() {
    // Written by hand, each text and number through the one JSON writer the dump uses: a JSON
    // object built here would add its own code to every page's download.
    const auto text = [](const std::string& t) { return nlohmann::json(t).dump(); };
    const auto number = [](float v) { return nlohmann::json(v).dump(); };
    const Area stage = engine_.camera().stageOnScreen();
    std::string out = "{\"screen\":" + text(engine_.activeSceneName()) +
                      ",\"screenName\":" + text(ScreenReading::screenName(engine_)) +
                      ",\"language\":" + text(engine_.texts().language()) + ",\"buttons\":[";
    bool first = true;
    for (const ScreenReading::Button& b : ScreenReading::buttons(engine_)) {
        // The box from stage units to the page's CSS pixels, through the screen's.
        const Vec2 topLeft = frontend_.toPage(
            {stage.left + b.box.x * stage.width(), stage.top - b.box.y * stage.height()});
        const Vec2 bottomRight =
            frontend_.toPage({stage.left + (b.box.x + b.box.w) * stage.width(),
                              stage.top - (b.box.y + b.box.h) * stage.height()});
        out += (first ? "{\"name\":" : ",{\"name\":") + text(b.name) +
               ",\"label\":" + text(b.label) + ",\"x\":" + number(topLeft.x) +
               ",\"y\":" + number(topLeft.y) + ",\"w\":" + number(bottomRight.x - topLeft.x) +
               ",\"h\":" + number(bottomRight.y - topLeft.y) +
               ",\"focused\":" + (b.focused ? "true}" : "false}");
        first = false;
    }
    return out + "]}";
}

std::string WebGame::dump() {
    return dumpScene(engine_).dump(2);
}

}  // namespace platform::web

using platform::web::WebGame;

// What the page calls.
extern "C" {

// The boot's next parts for about `budgetMs`: 0 while there is more, 1 once the game is ready,
// -1 when it failed (the page has been told why).
EMSCRIPTEN_KEEPALIVE int bunstack_start_some(double budgetMs) {
    switch (WebGame::startSome(budgetMs)) {
        case WebGame::Starting::More:
            return 0;
        case WebGame::Starting::Ready:
            return 1;
        case WebGame::Starting::Failed:
            break;
    }
    return -1;
}

// The next sound clip made for the page: 1 while more remain.
EMSCRIPTEN_KEEPALIVE int bunstack_make_sound() {
    WebGame* g = WebGame::running();
    return g && g->makeOneSound() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void bunstack_frame(double step) {
    if (WebGame* g = WebGame::running()) g->frame(step);
}

EMSCRIPTEN_KEEPALIVE int bunstack_frames() {
    WebGame* g = WebGame::running();
    return g ? static_cast<int>(g->frames()) : 0;
}

// kind: 0 down, 1 move, 2 up, 3 cancel. A mouse is the mouse; a finger or pen is a touch.
EMSCRIPTEN_KEEPALIVE void bunstack_pointer(int kind, int id, int isMouse, double x, double y) {
    WebGame* g = WebGame::running();
    if (!g) return;
    auto& p = g->frontend().pointer();
    const platform::Vec2 at = g->pointerAt(kind, id, isMouse != 0, x, y);
    if (isMouse) {
        if (kind == 0) p.pressMouse(at);
        if (kind == 1) p.moveMouse(at);
        if (kind == 2 || kind == 3) p.releaseMouse(at);
        return;
    }
    if (kind == 0) p.fingerDown(id, at);
    if (kind == 1) p.fingerMove(id, at);
    if (kind == 2) p.fingerUp(id, at);
    if (kind == 3) p.fingerCancel(id);
}

// key: as platform::Key counts them: 0 Escape (and the back gesture), 1 P, 2 R, 3 Tab,
// 4 Shift+Tab, 5 to 8 the arrows up, down, left, right, 9 Enter, 10 Space.
EMSCRIPTEN_KEEPALIVE void bunstack_key(int key, int down, int repeat) {
    WebGame* g = WebGame::running();
    if (!g || key < 0 || key >= platform::kKeyCount) return;
    const auto k = static_cast<platform::Key>(key);
    if (down)
        g->frontend().pointer().keyDown(k, repeat != 0);
    else
        g->frontend().pointer().keyUp(k);
}

// The page was hidden or lost focus: what the finger held is let go, a running game pauses and
// the sound stops; back, the game waits paused for the player.
EMSCRIPTEN_KEEPALIVE void bunstack_hidden() {
    if (WebGame* g = WebGame::running()) g->hidden();
}

EMSCRIPTEN_KEEPALIVE void bunstack_shown() {
    if (WebGame* g = WebGame::running()) g->engine().setFocus(true);
}

// What the page's accessible layer shows, as JSON: the screen, its name and the language, and
// each button's name, label, box on the page (CSS pixels) and whether the ring is on it. The page
// frees it.
EMSCRIPTEN_KEEPALIVE char* bunstack_screen_reading() {
    WebGame* g = WebGame::running();
    const std::string text =
        g ? g->screenReading() : R"({"screen":"","screenName":"","language":"zh","buttons":[]})";
    char* out = static_cast<char*>(std::malloc(text.size() + 1));
    if (out) std::memcpy(out, text.c_str(), text.size() + 1);
    return out;
}

// The layer's button at `index` (still named `name`) focused, or tapped as a finger taps: 1 when
// it was.
EMSCRIPTEN_KEEPALIVE int bunstack_focus_button(int index, const char* name) {
    WebGame* g = WebGame::running();
    return g && index >= 0 && name &&
                   platform::ScreenReading::focus(g->engine(), static_cast<std::size_t>(index),
                                                  name)
               ? 1
               : 0;
}

EMSCRIPTEN_KEEPALIVE int bunstack_activate_button(int index, const char* name) {
    WebGame* g = WebGame::running();
    return g && index >= 0 && name &&
                   platform::ScreenReading::activate(g->engine(), static_cast<std::size_t>(index),
                                                     name)
               ? 1
               : 0;
}

// The same JSON as --dump; the page frees it.
EMSCRIPTEN_KEEPALIVE char* bunstack_dump() {
    WebGame* g = WebGame::running();
    const std::string text = g ? g->dump() : "null";
    char* out = static_cast<char*>(std::malloc(text.size() + 1));
    if (out) std::memcpy(out, text.c_str(), text.size() + 1);
    return out;
}

// A world point's place on the page, CSS pixels: x and y written to out[0], out[1].
EMSCRIPTEN_KEEPALIVE void bunstack_to_screen(double x, double y, float* out) {
    WebGame* g = WebGame::running();
    if (!g || !out) return;
    const platform::Vec2 s =
        g->engine().camera().worldToScreen({static_cast<float>(x), static_cast<float>(y), 0.0f});
    const platform::Vec2 page = g->frontend().toPage(s);
    out[0] = page.x;
    out[1] = page.y;
}

}  // extern "C"
