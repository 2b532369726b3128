/*
 * Draws the host's panels over the running scene and keeps the player's input from the game while
 * one is up. kind_ says which panel is wanted and root_ is its object, so build() can put the
 * panel back when only the object is gone. The ask and show methods store the content, then open()
 * replaces any old panel and builds the new one. Each poll() feeds input to the panel through
 * handle() and blanks what the game receives. A panel's callback runs only after the panel has
 * closed.
 */
#include "host_bridge/HostPanels.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/Engine.h"
#include "platform/GameObject.h"

namespace bunstack {

using platform::Engine;
using platform::GameObject;
using platform::Input;
using platform::Quat;
using platform::Vec2;
using platform::Vec3;

namespace {

// What each panel needs of its template, by path: a text to fill or a collider to press.
struct Part {
    const char* panel;
    const char* path;
    bool needsText;
};

// Panel-Thanks has no row, since build() fills nothing on it and handle() takes no press there;
// check() only asks that its template exists.
constexpr Part kParts[] = {
    {HostPanels::kQuestion, "Question", true}, {HostPanels::kQuestion, "Yes", false},
    {HostPanels::kQuestion, "No", false},      {HostPanels::kPage, "Title", true},
    {HostPanels::kPage, "Body", false},        {HostPanels::kPage, "Body/Line", true},
    {HostPanels::kPage, "Close", false},       {HostPanels::kAdvert, "Message", true},
    {HostPanels::kAdvert, "Countdown", true},  {HostPanels::kAdvert, "Close", false},
};

// The numbers are HostPanels::Kind in declared order, cast by build() because the enum is private
// to the class. Reordering Kind without these cases would bring up the wrong template.
const char* templateOf(int kind) {
    switch (kind) {
        case 1:
            return HostPanels::kQuestion;
        case 2:
            return HostPanels::kPage;
        case 3:
            return HostPanels::kAdvert;
        case 4:
            return HostPanels::kThanks;
        default:
            return "";
    }
}

// Takes what findChild() returns as it comes: a null object, or one without a text, is left alone.
void setText(GameObject* object, const std::string& text) {
    if (object && object->text) object->text->text = text;
}

// A Latin letter's width in line heights, a little over the font's average so lines never
// overrun the page.
constexpr float kNarrow = 0.45f;

// Bytes of one UTF-8 character starting at `i` (a broken byte counts as one).
std::size_t charLength(const std::string& s, std::size_t i) {
    const auto c = static_cast<unsigned char>(s[i]);
    std::size_t n = 1;
    if (c >= 0xF0)
        n = 4;
    else if (c >= 0xE0)
        n = 3;
    else if (c >= 0xC0)
        n = 2;
    // A character cut off by the end of the string counts only the bytes left: 0xE4 as the last
    // byte gives 1, not 3.
    return std::min(n, s.size() - i);
}

float charWidth(const std::string& s, std::size_t i, float size) {
    // Chinese and other wide letters are as wide as the line is high.
    return static_cast<unsigned char>(s[i]) >= 0xE0 ? size : size * kNarrow;
}

// Marks that close a Chinese clause stay on the line of the letter before them.
bool closesClause(const std::string& s, std::size_t i, std::size_t n) {
    static constexpr std::string_view kMarks[] = {"，", "。", "、", "：", "；", "！",
                                                  "？", "）", "」", "』", "》", "…"};
    for (const std::string_view mark : kMarks) {
        if (s.compare(i, n, mark) == 0) return true;
    }
    return false;
}

// A line breaks at a space (which goes) or, in Chinese, before any wide letter but a closing mark.
void wrapParagraph(const std::string& para, float width, float size,
                   std::vector<std::string>& out) {
    std::string line;
    float lineWidth = 0.0f;
    // The latest place where the line may be cut, with the width up to it, so an overflow can go
    // back there without measuring again.
    std::size_t breakAt = std::string::npos;  // in `line`
    float widthAtBreak = 0.0f;
    bool breakIsSpace = false;
    const auto push = [&out](std::string text) {
        while (!text.empty() && text.back() == ' ')
            text.pop_back();
        out.push_back(std::move(text));
    };
    for (std::size_t i = 0; i < para.size();) {
        const std::size_t n = charLength(para, i);
        const float w = charWidth(para, i, size);
        const bool space = para[i] == ' ';
        const bool breaksBefore =
            static_cast<unsigned char>(para[i]) >= 0xE0 && !closesClause(para, i, n);
        // With size 1 and width 2, "ab cd" overflows at "d" (1.8 + 0.45): "ab" goes out, "c" stays
        // with width 1.8 - (0.9 + 0.45) = 0.45, and "d" joins it. An empty line takes any
        // character, so one wider than the page still gets placed.
        if (lineWidth + w > width && !line.empty()) {
            if (space) {
                push(line);
                line.clear();
                lineWidth = 0.0f;
                breakAt = std::string::npos;
                ++i;
                continue;
            }
            // The overflowing letter may itself start the next line, which fills this one better
            // than any earlier break. A closing mark may not, so it falls back to the earlier
            // break and takes the letter before it along.
            if (breaksBefore) {
                breakAt = line.size();
                widthAtBreak = lineWidth;
                breakIsSpace = false;
            }
            if (breakAt != std::string::npos) {
                push(line.substr(0, breakAt));
                line = line.substr(breakAt + (breakIsSpace ? 1 : 0));
                lineWidth -= widthAtBreak + (breakIsSpace ? size * kNarrow : 0.0f);
            } else {
                // No break place at all, as in one long word: it is cut right before the character
                // that does not fit.
                push(line);
                line.clear();
                lineWidth = 0.0f;
            }
            // The old index pointed into the line before the cut, and the part carried over holds
            // no later break.
            breakAt = std::string::npos;
        }
        // Noted before the character is appended, so breakAt is the index of the space or wide
        // letter itself.
        if (space || (breaksBefore && !line.empty())) {
            breakAt = line.size();
            widthAtBreak = lineWidth;
            breakIsSpace = space;
        }
        line.append(para, i, n);
        lineWidth += w;
        i += n;
    }
    if (!line.empty()) push(line);
}

}  // namespace

HostPanels::HostPanels(Engine& engine, InputSource* inner)
    : engine_(engine), inner_(inner), self_(std::make_shared<HostPanels*>(this)) {
    // Whatever scene comes next, the panel showing now is drawn over it from its first frame.
    std::weak_ptr<HostPanels*> self = self_;
    // Nothing here takes the hook back, so it holds a weak pointer instead of this: once the
    // panels are gone the lock fails and no panel is built.
    engine_.registry().addSceneStart([self](Engine&) {
        if (const auto panels = self.lock(); panels && *panels && (*panels)->showing())
            (*panels)->build();
    });
    engine_.focus().setLayer(this);
}

HostPanels::~HostPanels() {
    *self_ = nullptr;
    engine_.focus().dropLayer(this);
    if (GameObject* root = root_.get()) engine_.destroy(root);
}

// Stops at the first thing missing and writes error only then.
bool HostPanels::check(const Engine& engine, std::string& error) {
    for (const char* name : {kQuestion, kPage, kAdvert, kThanks}) {
        if (!engine.findTemplate(name)) {
            error = std::string("the host's panels need the template \"") + name + "\"";
            return false;
        }
    }
    // The loop above has found every template named in kParts, so findTemplate() can be followed
    // here without a null test.
    for (const Part& part : kParts) {
        const GameObject* object = engine.findTemplate(part.panel)->findChild(part.path);
        const bool fits =
            object && (part.needsText ? object->text.has_value() : object->collider.has_value());
        if (!fits) {
            error = std::string("template \"") + part.panel + "\": the host's panel needs \"" +
                    part.path + "\" with " + (part.needsText ? "a text" : "a collider");
            return false;
        }
    }
    return true;
}

// The content is stored before open(), which builds the panel from it at once. After the thanks
// screen the request is dropped and onYes never runs.
void HostPanels::ask(const std::string& question, std::function<void()> onYes) {
    if (kind_ == Kind::Thanks) return;
    text_ = question;
    onYes_ = std::move(onYes);
    open(Kind::Question);
}

void HostPanels::showPage(const std::string& title, const std::string& text) {
    if (kind_ == Kind::Thanks) return;
    text_ = title;
    body_ = text;
    // Clears the callback a replaced question or advert may have left.
    onYes_ = nullptr;
    // Reset here and not in build(), so a page rebuilt after a scene load keeps its place.
    scroll_ = 0.0;
    open(Kind::Page);
}

void HostPanels::showAdvert(const std::string& message, std::function<void()> onWatched) {
    if (kind_ == Kind::Thanks) return;
    text_ = message;
    onYes_ = std::move(onWatched);
    // Also set only here: a rebuilt advert goes on counting from where it was.
    advertLeft_ = kAdvertSeconds;
    open(Kind::Advert);
}

void HostPanels::showThanks() {
    onYes_ = nullptr;
    open(Kind::Thanks);
    engine_.sound().setSilenced(true);
}

// Replaces whatever panel is up without running its callback. root_ must be null before build(),
// which does nothing while an object is there, and forgetting the press keeps one begun on the old
// panel from tapping a button of the new.
void HostPanels::open(Kind kind) {
    if (GameObject* old = root_.get()) engine_.destroy(old);
    root_ = nullptr;
    kind_ = kind;
    fresh_ = true;
    press_.forget();
    dragging_ = false;
    build();
    // A game under a panel cannot be played: it pauses as it would if the player looked away.
    engine_.postAppPause();
}

void HostPanels::close() {
    if (GameObject* root = root_.get()) engine_.destroy(root);
    root_ = nullptr;
    lines_.clear();
    kind_ = Kind::None;
}

// Can be called at any time: it does nothing while the panel's object exists or no panel is
// wanted. open(), the scene-start hook and poll() all rely on that.
void HostPanels::build() {
    if (root_ || kind_ == Kind::None) return;
    const char* name = templateOf(static_cast<int>(kind_));
    const GameObject* original = engine_.findTemplate(name);
    if (!original) {
        engine_.log().write(std::string("The host cannot show its panel: no template \"") + name +
                            "\"");
        // Giving up the panel hands the input back to the game; otherwise poll() would go on
        // withholding it with nothing on screen, and try again each frame.
        kind_ = Kind::None;
        return;
    }
    const Vec3& eye = engine_.camera().position;
    GameObject* root = engine_.instantiate(*original, {eye.x, eye.y, kDepth}, Quat{});
    if (!root) {
        kind_ = Kind::None;
        return;
    }
    root_ = root;
    lines_.clear();
    switch (kind_) {
        case Kind::Question:
            setText(root->findChild("Question"), text_);
            break;
        case Kind::Page:
            setText(root->findChild("Title"), text_);
            buildPage(*root);
            break;
        case Kind::Advert:
            setText(root->findChild("Message"), text_);
            // Zero seconds pass, but the countdown is written and Close hidden before the card is
            // first seen.
            tickAdvert(0.0);
            break;
        case Kind::Thanks:
        case Kind::None:
            break;
    }
}

void HostPanels::buildPage(GameObject& root) {
    GameObject* body = root.findChild("Body");
    GameObject* line = root.findChild("Body/Line");
    if (!body || !line || !body->collider || !line->text) return;
    // The collider's width is in Body's own units; wrap() wants world units, and abs() keeps a
    // mirrored scale from making it negative.
    const float width = body->collider->size->x * std::abs(body->lossyScale().x);
    for (const std::string& text : wrap(body_, width, engine_.lineSize(*line->text))) {
        GameObject* copy = engine_.instantiate(*line, line->position(), Quat{});
        // The lines made so far are still laid out.
        if (!copy) break;
        copy->setParent(body);
        setText(copy, text);
        lines_.push_back(copy);
    }
    layoutPage();
}

void HostPanels::layoutPage() {
    GameObject* root = root_.get();
    GameObject* body = root ? root->findChild("Body") : nullptr;
    GameObject* line = root ? root->findChild("Body/Line") : nullptr;
    if (!body || !line || !line->text) return;
    const float size = engine_.lineSize(*line->text);
    const float step = size * kLineSpacing;
    const float half = body->collider->size->y / 2.0f;
    // How far the text is longer than the page, zero if it fits. Ten lines with step 1.35 on a
    // page 10 high leave 13.5 - 10 = 3.5 to scroll.
    const double room = std::max(0.0, static_cast<double>(lines_.size()) * step - 2.0 * half);
    // The one place the scroll is limited; handlePointer() adds the drag unchecked and relies on
    // this.
    scroll_ = std::clamp(scroll_, 0.0, room);
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        GameObject* l = lines_[i].get();
        if (!l) continue;
        // The line's middle, measured from the page's centre. With half 5 and step 1.35 the first
        // line sits at 5 - 0.675 = 4.325, and scrolling moves it up.
        const float y = half - (static_cast<float>(i) + 0.5f) * step + static_cast<float>(scroll_);
        const Vec3 at = l->localPosition;
        l->localPosition = {at.x, body->collider->center->y + y, at.z};
        // Only whole lines inside the page show; the rest wait for the scroll.
        l->setActive(y + size / 2.0f <= half + 1e-4f && y - size / 2.0f >= -half - 1e-4f);
    }
}

// Single newlines join lines with a space; blank lines end the paragraph and leave one empty line,
// however many there are. "a\nb\n\n\nc" becomes "a b", "" and "c".
std::vector<std::string> HostPanels::wrap(const std::string& text, float width,
                                          float characterSize) {
    std::vector<std::string> out;
    std::string para;
    std::size_t start = 0;
    const auto endParagraph = [&] {
        if (!para.empty()) wrapParagraph(para, width, characterSize, out);
        para.clear();
    };
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string raw = text.substr(start, end - start);
        // Text with Windows line ends would otherwise keep a stray character at each join.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        const bool blank = raw.find_first_not_of(" \t") == std::string::npos;
        if (blank) {
            endParagraph();
            if (!out.empty() && !out.back().empty()) out.emplace_back();
        } else {
            if (!para.empty()) para += ' ';
            para += raw.substr(raw.find_first_not_of(" \t"));
        }
        start = end + 1;
    }
    endParagraph();
    // Trailing empty lines would only add room to scroll into nothing.
    while (!out.empty() && out.back().empty())
        out.pop_back();
    return out;
}

// With no panel the inner source fills the game's input directly. With one, it fills mine_, which
// lasts from frame to frame, and the game's input is blanked at the end. showing() is read after
// handle(), which may have closed the panel.
void HostPanels::poll(long frame, Input& input) {
    if (!showing()) {
        if (inner_) inner_->poll(frame, input);
        return;
    }
    if (fresh_) {
        mine_ = input;      // the player's hand as the game last saw it
        mine_.newScreen();  // the panel sees only the keys pressed while it shows
        fresh_ = false;
    } else {
        mine_.beginFrame();
    }
    if (inner_) inner_->poll(frame, mine_);
    mine_.notePresses();
    build();  // in case a scene load took it away
    engine_.focus().play(mine_, frame);
    mine_.mirrorTouchAsMouse();
    handle(mine_);
    hideFromGame(input, mine_, showing());
}

void HostPanels::hideFromGame(Input& input, const Input& panelSide, bool stillShowing) {
    // This frame's presses and releases were the panel's. Once it has closed, the game goes on
    // from the hand as it is now.
    input.touches.clear();
    // The pointer's place is still passed on; a held button is reported again only once the panel
    // has closed.
    input.mouse = panelSide.mouse;
    input.mouseDown = false;
    input.mouseUp = false;
    input.mouseHeld = stillShowing ? false : panelSide.mouseHeld;
    for (int i = 0; i < platform::kKeyCount; ++i)
        input.keysDown[i] = input.keysUp[i] = false;
}

void HostPanels::handle(const Input& in) {
    if (kind_ == Kind::Thanks) {
        // Repeated on every poll, so sound switched on elsewhere is silenced again. Returning here
        // is what makes this screen ignore keys and buttons.
        engine_.sound().setSilenced(true);
        return;
    }
    // Unscaled time keeps the countdown running when the game's time scale is zero.
    if (kind_ == Kind::Advert) tickAdvert(engine_.time().unscaledDeltaTimeExact());
    handleKeys(in);
    // The back key may just have closed the panel.
    if (showing()) handlePointer(in);
}

void HostPanels::handleKeys(const Input& in) {
    // The panel is a screen of its own: the press that opened it does not close it.
    if (in.back(Input::BackOn::Release)) dismiss();
}

void HostPanels::handlePointer(const Input& in) {
    const Vec2 at = in.mousePosition();
    press_.note(engine_, in);
    if (in.mouseButtonDown()) {
        const GameObject* hit = press_.pressed();
        // Only a press that begins on the page's body scrolls; one that begins on Close stays a
        // button press.
        dragging_ = kind_ == Kind::Page && hit && hit->name == "Body";
        dragY_ = engine_.camera().screenToWorld(at).y;
    }
    if (in.mouseButton() && dragging_) {
        const float y = engine_.camera().screenToWorld(at).y;
        // Moving up adds to the scroll and lifts the lines, so the text follows the finger. dragY_
        // moves along, so each frame adds only its own step.
        scroll_ += static_cast<double>(y - dragY_);
        dragY_ = y;
        layoutPage();
    }
    GameObject* pressed = isButton(press_.pressed()) ? press_.pressed() : nullptr;
    // The shade shows only while the pointer is over the button the press began on, and goes when
    // it slides off.
    showPressed(in.mouseButton() && pressed && pick(at) == pressed ? pressed : nullptr);
    if (!in.mouseButtonUp()) return;
    GameObject* tapped = press_.tap(engine_, in);
    dragging_ = false;
    // Comes last because press() may close the panel and destroy the tapped object.
    if (isButton(tapped)) press(*tapped);
}

void HostPanels::tickAdvert(double seconds) {
    GameObject* root = root_.get();
    if (!root) return;
    // Time counts only while the card has an object, as the return above comes first. The number
    // is rounded up: 2.1 seconds left shows "3", and at zero the text empties and Close appears.
    advertLeft_ = std::max(0.0, advertLeft_ - seconds);
    const bool done = advertLeft_ <= 0.0;
    setText(root->findChild("Countdown"),
            done ? std::string() : std::to_string(static_cast<int>(std::ceil(advertLeft_))));
    if (GameObject* close = root->findChild("Close")) close->setActive(done);
}

void HostPanels::press(const GameObject& button) {
    if (button.name == "Yes") {
        // Taken out and run after close(), because the callback may open another panel, which
        // would store its own callback and be closed in turn if the order were reversed.
        auto onYes = std::move(onYes_);
        close();
        if (onYes) onYes();
    } else {
        dismiss();
    }
}

void HostPanels::dismiss() {
    if (kind_ == Kind::Advert && advertLeft_ > 0.0) return;  // it is still "playing"
    // The advert pays out on closing, the question says no, the page just goes.
    auto then = kind_ == Kind::Advert ? std::move(onYes_) : std::function<void()>();
    close();
    if (then) then();
}

GameObject* HostPanels::pick(const Vec2& screen) const {
    const auto hit = engine_.raycast(engine_.camera().screenPointToRay(screen));
    return hit ? hit->object : nullptr;
}

// Only direct children of the panel count, in the order the root holds them.
std::vector<GameObject*> HostPanels::layerButtons() const {
    std::vector<GameObject*> out;
    if (GameObject* root = root_.get()) {
        for (GameObject* child : root->children())
            if (isButton(child)) out.push_back(child);
    }
    return out;
}

bool HostPanels::isButton(const GameObject* object) const {
    if (!object || !root_) return false;
    if (object->name != "Yes" && object->name != "No" && object->name != "Close") return false;
    // An object of the scene underneath can bear the same name, so the parent decides whether it
    // belongs to the panel.
    return object->parent() == root_.get();
}

void HostPanels::showPressed(const GameObject* shaded) {
    GameObject* root = root_.get();
    if (!root) return;
    // Each call sets all the buttons the panel has, so the one shaded before returns to full
    // colour without being remembered.
    for (const char* name : {"Yes", "No", "Close"}) {
        GameObject* b = root->findChild(name);
        if (!b || !b->renderer) continue;
        const float shade = b == shaded ? 0.8f : 1.0f;
        b->renderer->material.color = {shade, shade, shade, 1.0f};
    }
}

}  // namespace bunstack
