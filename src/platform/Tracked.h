#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace platform {

// How many times anything a ray cast looks at has been written: a transform, a collider, where
// a backdrop or an anchor lets a tap reach, the camera. The engine compares this one number to
// tell that a cast made earlier still holds, instead of looking at every object again.
//
// One count for every engine: a tracked value does not know whose object it belongs to, and a
// count moved by another engine's objects (only tests run more than one) costs this one no more
// than a fresh cast. The engine runs on one thread, so a plain counter does.
class CastWrites {
public:
    static std::uint64_t count() { return count_; }
    static void bump() { ++count_; }

private:
    static inline std::uint64_t count_ = 0;
};

// A value that reads like a T (it converts to const T&; -> and get() reach its members) and is
// written only whole, through = or set(). A write that changes its bits bumps CastWrites, and so
// does a value coming or going (a collider added or taken off), so there is no write the engine
// does not see: no mutable reference is ever handed out.
template <class T>
class Tracked {
    static_assert(std::is_trivially_copyable_v<T>, "compared bit for bit");

public:
    Tracked() { CastWrites::bump(); }
    Tracked(const T& value) : value_(value) { CastWrites::bump(); }  // NOLINT: reads as a T
    Tracked(const Tracked& other) : value_(other.value_) { CastWrites::bump(); }
    ~Tracked() { CastWrites::bump(); }
    Tracked& operator=(const Tracked& other) {
        set(other.value_);
        return *this;
    }
    Tracked& operator=(const T& value) {
        set(value);
        return *this;
    }

    // Bit for bit, so that writing back what is there is no change and -0 against 0 is one.
    void set(const T& value) {
        if (std::memcmp(&value_, &value, sizeof(T)) == 0) return;
        value_ = value;
        CastWrites::bump();
    }

    const T& get() const { return value_; }
    operator const T&() const { return value_; }  // NOLINT: reads as a T
    const T* operator->() const { return &value_; }

private:
    T value_{};
};

}  // namespace platform
