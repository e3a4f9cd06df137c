#pragma once
// Small fixed-size slots for the scene's objects and components.
//
// Why: a crowd of thousands is walked every frame, and each walker is a handful of
// small heap blocks (its object, its components, their handle blocks). Handed out by
// the general heap they land among everything else the game allocates; here blocks of
// one size class are cut one after another from large chunks, so objects made one
// after another lie side by side in the order the frame walks them, and a block of a
// size of 64 bytes or more starts on a cache line. A slot given back goes on its
// class's free list and is the next one handed out; chunks are kept for the run (a
// scene's crowd is made again by the next load).
//
// Any thread may allocate and free (scenes are built off the main thread).
// Requests larger than kLargest go to the general heap.

#include <cstddef>

namespace engine::detail {

class SlabAllocator {
public:
    static constexpr std::size_t kLargest = 1024;

    // `size` bytes aligned to 16 (to 64 from 64 bytes up, up to kLargest). Never null:
    // throws std::bad_alloc as operator new does.
    static void* allocate(std::size_t size);
    // `size` must be the size given to allocate().
    static void deallocate(void* block, std::size_t size) noexcept;
};

}  // namespace engine::detail
