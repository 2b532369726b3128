#include "platform/SmallBlocks.h"

#include <array>
#include <memory>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define BUNSTACK_GENERAL_HEAP_ONLY 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BUNSTACK_GENERAL_HEAP_ONLY 1
#endif
#endif

namespace platform {

#ifndef BUNSTACK_GENERAL_HEAP_ONLY
namespace {

constexpr std::size_t kGrain = 16;  // sizes are rounded up to this; blocks keep its alignment
constexpr std::size_t kClasses = SmallBlocks::kLargest / kGrain;
constexpr std::size_t kRunBytes = 64 * 1024;

struct FreeBlock {
    FreeBlock* next;
};

// One free list per size, fed from runs of memory that are kept for the life of the program
// (reachable from here, so no leak checker counts them).
class Blocks {
public:
    void* allocate(std::size_t size) {
        const std::size_t c = sizeClass(size);
        FreeBlock*& head = free_[c];
        if (!head) refill(c);
        FreeBlock* block = head;
        head = block->next;
        return block;
    }
    void release(void* block, std::size_t size) noexcept {
        FreeBlock*& head = free_[sizeClass(size)];
        auto* freed = static_cast<FreeBlock*>(block);
        freed->next = head;
        head = freed;
    }

private:
    static std::size_t sizeClass(std::size_t size) { return size == 0 ? 0 : (size - 1) / kGrain; }
    void refill(std::size_t c) {
        const std::size_t blockBytes = (c + 1) * kGrain;
        const std::size_t count = kRunBytes / blockBytes;
        runs_.push_back(std::make_unique<Run>());
        std::byte* start = runs_.back()->bytes;
        // Handed out front to back, so blocks made in a row lie in a row.
        for (std::size_t i = count; i-- > 0;) {
            auto* block = reinterpret_cast<FreeBlock*>(start + i * blockBytes);
            block->next = free_[c];
            free_[c] = block;
        }
    }

    struct Run {
        alignas(kGrain) std::byte bytes[kRunBytes];
    };
    std::array<FreeBlock*, kClasses> free_{};
    std::vector<std::unique_ptr<Run>> runs_;
};

Blocks& blocks() {
    // Never destroyed: a block may be given back while statics are torn down.
    static Blocks* const kept = new Blocks;
    return *kept;
}

}  // namespace
#endif

void* SmallBlocks::allocate(std::size_t size) {
#ifndef BUNSTACK_GENERAL_HEAP_ONLY
    if (size <= kLargest) return blocks().allocate(size);
#endif
    return ::operator new(size);
}

void SmallBlocks::release(void* block, [[maybe_unused]] std::size_t size) noexcept {
    if (!block) return;
#ifndef BUNSTACK_GENERAL_HEAP_ONLY
    if (size <= kLargest) {
        blocks().release(block, size);
        return;
    }
#endif
    // Unsized: clang before 19 has no sized delete unless asked for it.
    ::operator delete(block);
}

}  // namespace platform
