#pragma once

#include <memory>

namespace platform {

// What became of a change a store was asked to decide and make (PrefsStore::change). The file
// store answers before change() returns; a store shared with other windows may answer some frames
// later, so a screen waits while it is pending. Copies share the one answer: the store keeps one
// to settle, the screen another to look at, and either may go first.
class PendingChange {
public:
    enum class Outcome {
        pending,  // not decided yet
        made,     // decided and saved (in memory, when the store has said it cannot save)
        refused,  // what is stored said no; nothing was changed
        failed,   // could not be saved; nothing was changed, and the store said why
    };

    Outcome outcome() const { return *outcome_; }
    bool pending() const { return outcome() == Outcome::pending; }

    // For the store: the first answer stands.
    void settle(Outcome outcome) const {
        if (*outcome_ == Outcome::pending) *outcome_ = outcome;
    }

private:
    std::shared_ptr<Outcome> outcome_ = std::make_shared<Outcome>(Outcome::pending);
};

}  // namespace platform
