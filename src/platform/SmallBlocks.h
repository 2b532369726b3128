#pragma once

#include <cstddef>

namespace platform {

// Memory for the many small things the frame loop walks every frame (behaviours and the frames
// of their timed sequences): blocks of one size come from the same runs of memory, so those
// made one after another sit side by side and share cache lines, where the general heap spreads
// them out among everything else. One thread, as the engine. Under the address sanitizer every
// block comes from the general heap, so that it still sees each one freed.
class SmallBlocks {
public:
    static constexpr std::size_t kLargest = 512;  // bigger blocks go to the general heap

    static void* allocate(std::size_t size);
    static void release(void* block, std::size_t size) noexcept;
};

}  // namespace platform
