#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/Camera.h"
#include "platform/DrawList.h"
#include "platform/Input.h"
#include "platform/ObjectRef.h"

namespace platform {

class Engine;
class GameObject;

// A rectangle of the stage in stage units: 0 to 1 across the 16:9 stage from its left edge and
// down it from its top edge (a button held to a screen's corner may lie past 0 or 1).
struct StageBox {
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;
};

// One button of the screen showing, as the keyboard and the page's accessible layer reach it.
struct FocusButton {
    ObjectRef button;
    std::string name;     // the object's name
    std::string textKey;  // its label's key in the text tables; "" when the label has none
    std::string text;     // its label as drawn now; "" for a button of art only
    StageBox box;         // where a tap reaches it
    bool focused = false;
};

// A layer over the scene that takes the player's input while it shows (the host's panels): its
// buttons are then the screen's only ones.
class ButtonLayer {
public:
    virtual ~ButtonLayer() = default;
    virtual bool layerShows() const = 0;
    virtual std::vector<GameObject*> layerButtons() const = 0;
};

// The screen's buttons for the keyboard and the page's accessible layer, and the one the focus
// ring is on. The buttons are what a tap can reach now: those of every button table
// (TypeBuilder::buttons) of the switched-on behaviours, those listening for taps, or while a
// layer shows, the layer's; each active, with a collider, hit by a tap at its middle (a button
// under a panel is not one). They are read as a page is: rows from the top, each from the left.
//
// No ring shows until the player first asks for it (Tab, Shift+Tab or an arrow), so a game played
// by finger looks as it always has. Tab and Shift+Tab go round the buttons in order; an arrow
// goes to the nearest button that way. Enter or Space is a finger on the focused button: it lands
// as the key goes down and lifts as the key comes up, so every screen takes it exactly as a tap.
class ButtonFocus {
public:
    explicit ButtonFocus(Engine& engine) : engine_(engine) {}

    // The screen's buttons now, in reading order, the focused one marked.
    std::vector<FocusButton> buttons() const;
    // The button the ring is on, when it shows.
    GameObject* focused() const;
    // Puts the ring on a button of the screen (the page's layer moves it with its own focus);
    // false, and nothing changes, for an object that is not one of buttons().
    bool focus(GameObject& button);
    // Taps a button of the screen as a finger would: it lands on the next frame and lifts on the
    // one after. False for an object that is not one of buttons() or while a tap is on its way.
    bool activate(GameObject& button);
    // Where the ring is drawn, in picture pixels (y down), while it shows.
    std::optional<PictureRect> ring() const;

    // Reads the focus keys of this frame's input and writes the keyboard's finger into it; once
    // a frame, by whoever takes the input first (the engine's step, or a layer over the scene).
    void play(Input& input, long frame);
    // Another screen opened: the finger a key held lifts without a tap, and the ring goes to
    // the new screen's first button when it has one.
    void newScreen();
    // The layer over the scene, or null; it must outlive its place here.
    void setLayer(const ButtonLayer* layer) { layer_ = layer; }
    void dropLayer(const ButtonLayer* layer) {
        if (layer_ == layer) layer_ = nullptr;
    }

private:
    enum class Finger { None, LandNext, Held, LiftNext };

    std::vector<GameObject*> candidates() const;
    std::vector<GameObject*> reachable() const;
    bool reachableNow(const GameObject& button) const;
    void move(Key key, const std::vector<GameObject*>& list);
    void playFinger(Input& input);
    std::optional<Area> worldBox(const GameObject& button) const;

    Engine& engine_;
    const ButtonLayer* layer_ = nullptr;
    bool shown_ = false;
    ObjectRef focused_;
    long played_ = -1;
    Finger finger_ = Finger::None;
    ObjectRef fingerOn_;
    Vec2 fingerAt_;
};

}  // namespace platform
