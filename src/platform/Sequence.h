#pragma once

#include <coroutine>
#include <cstddef>
#include <exception>
#include <limits>

#include "platform/GameTime.h"
#include "platform/SmallBlocks.h"

namespace platform {

class Behaviour;
class Engine;
struct WaitSeconds;
struct WaitFrame;

// A timed sequence: a coroutine owned by a behaviour. Start it with Behaviour::startSequence; its
// first step runs at once, later steps after the frame updates of the frames it waits for.
class Sequence {
public:
    struct promise_type {
        // The game time it waits for, written by a wait for time. A wait that is over stays over
        // (game time never runs back), so a frame's wait writes nothing, and the frame loop
        // reads it beside the resume.
        double wakeAt = -std::numeric_limits<double>::infinity();
        const GameTime* clock = nullptr;  // the engine's, given before the first step
        std::exception_ptr failure;

        Sequence get_return_object() {
            return Sequence{std::coroutine_handle<promise_type>::from_promise(*this)};
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { failure = std::current_exception(); }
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
        p.wakeAt = p.clock->timeExact() + seconds;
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
