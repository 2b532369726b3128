#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FieldTraits.h"
#include "platform/Sequence.h"

namespace platform {

class Behaviour;
struct ButtonTable;

// A method the host activity may call by name, with no argument or one text.
using HostMethod = std::function<void(Behaviour&, const std::optional<std::string>&)>;
// An operation that scene data may bind to a tapped button (see BoundOperation and ButtonTable);
// it is handed the button that was tapped.
using ButtonMethod = std::function<void(Behaviour&, ObjectRef button)>;

// A value that loads fine but that the class cannot work with.
struct FieldProblem {
    std::string field;
    std::string problem;
};
using FieldCheck = std::function<std::optional<FieldProblem>(const Behaviour&)>;

// Everything the engine knows of one behaviour class.
struct BehaviourType {
    std::string name;
    std::function<std::unique_ptr<Behaviour>()> make;
    std::vector<std::unique_ptr<Field>> fields;
    std::map<std::string, HostMethod, std::less<>> hostMethods;
    std::map<std::string, ButtonMethod, std::less<>> buttonOperations;
    std::vector<FieldCheck> checks;
    // Fields whose templates the behaviour copies while its own object is being created: the
    // loader follows them to find templates whose copies would create copies without end.
    std::vector<std::string> copiedAtCreation;
    // The behaviour's table of the screen's buttons, if its class declares one (see ButtonFocus).
    std::function<const ButtonTable*(const Behaviour&)> buttonTable;
    // Called when the app loses the player (focus lost, minimised, hidden, a panel over it).
    std::function<void(Behaviour&)> appPause;
    // Whether the class has its own frame or late-frame update; the frame loop skips the
    // calls that would do nothing.
    bool hasFrame = true;
    bool hasLateFrame = true;
    // Runs the frame (late-frame) updates of behaviours of this class that stand one after
    // another in the frame loop's list, from `at`, each if switched on, while `at` is before
    // `stop`, which the engine moves back when something changes the scene; gives the place
    // after the last one run. Called without the table look-up, for the compiler to put the
    // update in place.
    using UpdateRun = Behaviour* const* (*)(Behaviour* const* at, Behaviour* const* const& stop);
    UpdateRun frameRun = nullptr;
    UpdateRun lateFrameRun = nullptr;

    const Field* field(std::string_view fieldName) const;
};

// Used by each class's describe(): declares its name, fields, host-callable methods and button
// operations once.
template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(BehaviourType& type) : type_(type) {}

    TypeBuilder& name(std::string n) {
        type_.name = std::move(n);
        return *this;
    }
    template <class V>
    TypeBuilder& field(std::string fieldName, V T::*member) {
        type_.fields.push_back(std::make_unique<MemberField<T, V>>(std::move(fieldName), member));
        return *this;
    }
    // A field that scene data must give, since the game has no value of its own for it (a
    // shop item's price): the loader refuses an object that leaves it out. Every other field
    // may be left out and keeps the value the class starts it with.
    template <class V>
    TypeBuilder& required(std::string fieldName, V T::*member) {
        field(std::move(fieldName), member);
        type_.fields.back()->setRequired();
        return *this;
    }
    // Run by the scene loader after the fields are set; refuses the file on a problem.
    TypeBuilder& check(std::function<std::optional<FieldProblem>(const T&)> fn) {
        type_.checks.push_back(
            [fn = std::move(fn)](const Behaviour& b) { return fn(static_cast<const T&>(b)); });
        return *this;
    }
    // The templates in this field are copied in the behaviour's creation step.
    TypeBuilder& copiesAtCreation(std::string fieldName) {
        type_.copiedAtCreation.push_back(std::move(fieldName));
        return *this;
    }
    TypeBuilder& hostCallable(std::string method, void (T::*fn)()) {
        type_.hostMethods[std::move(method)] =
            [fn](Behaviour& b, const std::optional<std::string>&) { (static_cast<T&>(b).*fn)(); };
        return *this;
    }
    TypeBuilder& hostCallable(std::string method, void (T::*fn)(const std::string&)) {
        type_.hostMethods[std::move(method)] = [fn](Behaviour& b,
                                                    const std::optional<std::string>& arg) {
            (static_cast<T&>(b).*fn)(arg.value_or(std::string()));
        };
        return *this;
    }

    // What the class does when the app loses the player: a running game pauses.
    TypeBuilder& appPause(void (T::*fn)()) {
        type_.appPause = [fn](Behaviour& b) { (static_cast<T&>(b).*fn)(); };
        return *this;
    }

    // The field that says which of the screen's buttons does what: the keyboard's focus ring and
    // the page's accessible layer find the screen's buttons there.
    TypeBuilder& buttons(std::string fieldName, ButtonTable T::*member) {
        field(std::move(fieldName), member);
        type_.buttonTable = [member](const Behaviour& b) {
            return &(static_cast<const T&>(b).*member);
        };
        return *this;
    }

    // An operation a button in the scene data may call when tapped; nothing else is reachable.
    TypeBuilder& buttonOperation(std::string operation, void (T::*fn)()) {
        type_.buttonOperations[std::move(operation)] = [fn](Behaviour& b, ObjectRef) {
            (static_cast<T&>(b).*fn)();
        };
        return *this;
    }
    // One that takes its time (a pulse, a wait, then the next screen): it runs as a timed
    // sequence of the behaviour and is told which button was tapped.
    TypeBuilder& buttonOperation(std::string operation, Sequence (T::*fn)(ObjectRef)) {
        type_.buttonOperations[std::move(operation)] = [fn](Behaviour& b, ObjectRef button) {
            T& t = static_cast<T&>(b);
            t.startSequence((t.*fn)(std::move(button)));
        };
        return *this;
    }

private:
    BehaviourType& type_;
};

// Every behaviour of the type of class T is a T (made by its `make`), so its updates are
// called as T's own.
template <class T, bool Late>
Behaviour* const* runUpdatesOf(Behaviour* const* at, Behaviour* const* const& stop) {
    for (; at < stop; ++at) {
        T& b = static_cast<T&>(**at);
        if (!b.enabled) continue;
        if constexpr (Late)
            b.T::lateFrame();
        else
            b.T::frame();
    }
    return at;
}

// The one description of class T, built on first use from T::describe.
template <class T>
const BehaviourType& typeOf() {
    static const BehaviourType type = [] {
        BehaviourType t;
        t.make = [] { return std::unique_ptr<Behaviour>(new T()); };
        // An update T leaves alone is Behaviour's own, which does nothing.
        t.hasFrame = !std::is_same_v<decltype(&T::frame), void (Behaviour::*)()>;
        t.hasLateFrame = !std::is_same_v<decltype(&T::lateFrame), void (Behaviour::*)()>;
        t.frameRun = &runUpdatesOf<T, false>;
        t.lateFrameRun = &runUpdatesOf<T, true>;
        TypeBuilder<T> builder(t);
        T::describe(builder);
        return t;
    }();
    return type;
}

// Sets one declared field of a behaviour from a value as a scene file writes it, for code that
// knows another behaviour only by its declared names. Returns "" on success, else what was wrong.
std::string writeField(Behaviour& target, std::string_view fieldName, const nlohmann::json& value);

}  // namespace platform
