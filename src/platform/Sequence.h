#pragma once

#include <coroutine>
#include <cstddef>
#include <limits>

#include "platform/GameTime.h"
#include "platform/SmallBlocks.h"

namespace platform {

class Behaviour;
class Engine;
struct WaitSeconds;
struct WaitFrame;

// What the running sequences share with the engine that resumes them: its clock, and how many
// of them came to their end since it last tidied its list.
struct SequenceBoard {
    const GameTime* clock = nullptr;
    std::size_t ended = 0;
};

// A timed sequence: a coroutine owned by a behaviour. Start it with Behaviour::startSequence; its
// first step runs at once, later steps after the frame updates of the frames it waits for.
class Sequence {
public:
    struct promise_type {
        // The game time it waits for, written by a wait for time. A wait that is over stays over
        // (game time never runs back), so a frame's wait writes nothing, and the frame loop
        // reads it beside the resume. An ended sequence is never due again.
        double wakeAt = -std::numeric_limits<double>::infinity();
        SequenceBoard* board = nullptr;  // the engine's, given before the first step

        // Its end marks itself, so the frame loop asks nothing after a resume.
        struct Ending {
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<promise_type> h) const noexcept {
                promise_type& p = h.promise();
                p.wakeAt = std::numeric_limits<double>::infinity();
                ++p.board->ended;
            }
            void await_resume() const noexcept {}
        };

        Sequence get_return_object() {
            return Sequence{std::coroutine_handle<promise_type>::from_promise(*this)};
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        Ending final_suspend() noexcept { return {}; }
        void return_void() {}
        // A step that throws ends the sequence, and the throw goes on out of the resume to the
        // one who resumed it (the engine ends its place in the list and lets it go on).
        [[noreturn]] void unhandled_exception() { throw; }
        // A sequence waits only for game time or a frame: nothing else may leave its wake stale.
        WaitSeconds await_transform(WaitSeconds wait) noexcept;
        WaitFrame await_transform(WaitFrame wait) noexcept;

        // The sequence's frame, beside the others the frame loop resumes.
        static void* operator new(std::size_t size) { return SmallBlocks::allocate(size); }
        static void operator delete(void* frame, std::size_t size) noexcept {
            SmallBlocks::release(frame, size);
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence(Sequence&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
    Sequence& operator=(Sequence&&) = delete;
    Sequence(const Sequence&) = delete;
    ~Sequence() {
        if (handle_) handle_.destroy();
    }

    Handle release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

private:
    explicit Sequence(Handle h) : handle_(h) {}
    Handle handle_;
};

// co_await waitSeconds(s): resumes on the first later frame when s seconds of game time have
// passed. Waiting 0 s resumes on the next frame.
struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept {
        auto& p = h.promise();
        p.wakeAt = p.board->clock->timeExact() + seconds;
    }
    void await_resume() const noexcept {}
};

// co_await waitFrame(): resumes on the next frame.
struct WaitFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle) const noexcept {}
    void await_resume() const noexcept {}
};

inline WaitSeconds Sequence::promise_type::await_transform(WaitSeconds wait) noexcept {
    return wait;
}
inline WaitFrame Sequence::promise_type::await_transform(WaitFrame wait) noexcept {
    return wait;
}

inline WaitSeconds waitSeconds(double seconds) {
    return WaitSeconds{seconds};
}
inline WaitFrame waitFrame() {
    return WaitFrame{};
}

}  // namespace platform
