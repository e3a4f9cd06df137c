// The slots scene objects, components and their handle blocks are made in.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SlabAllocator.h"

using engine::detail::SlabAllocator;

namespace {
std::uintptr_t address(const void* p) {
    return reinterpret_cast<std::uintptr_t>(p);
}

class Walker : public engine::Component {
public:
    float speed = 1.0f;
};
}  // namespace

TEST(SlabAllocatorTest, BlocksMadeOneAfterAnotherAreNeighboursAndAFreedOneIsReusedFirst) {
    struct Case {
        std::size_t size, stride, alignment;
    };
    // Up to a line, classes of 16 bytes; from a line up, whole lines on a line.
    const std::vector<Case> cases = {{24, 32, 16}, {64, 64, 64}, {200, 256, 64}, {1000, 1024, 64}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        // Slots freed earlier in the run are handed out first: taken up beforehand, so
        // the blocks below are new ones.
        std::vector<void*> earlier;
        for (int i = 0; i < 2000; ++i)
            earlier.push_back(SlabAllocator::allocate(c.size));
        std::vector<void*> blocks;
        for (int i = 0; i < 8; ++i)
            blocks.push_back(SlabAllocator::allocate(c.size));
        int neighbours = 0;
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            EXPECT_EQ(address(blocks[i]) % c.alignment, 0u);
            if (i > 0 && address(blocks[i]) == address(blocks[i - 1]) + c.stride) ++neighbours;
        }
        // A chunk boundary may fall between two of them, never more than one.
        EXPECT_GE(neighbours, 6);
        void* freed = blocks[3];
        SlabAllocator::deallocate(freed, c.size);
        void* again = SlabAllocator::allocate(c.size);
        EXPECT_EQ(again, freed);
        blocks[3] = again;
        for (void* b : blocks)
            SlabAllocator::deallocate(b, c.size);
        for (void* b : earlier)
            SlabAllocator::deallocate(b, c.size);
    }
    // Past the largest class: the general heap, still usable and freed the same way.
    void* big = SlabAllocator::allocate(SlabAllocator::kLargest + 1);
    ASSERT_NE(big, nullptr);
    static_cast<char*>(big)[SlabAllocator::kLargest] = 1;
    SlabAllocator::deallocate(big, SlabAllocator::kLargest + 1);
}

TEST(SlabAllocatorTest, AnObjectMadeInAFreedSlotIsNotTheOneItsOldHandlesPointAt) {
    auto first = std::make_unique<engine::GameObject>("first");
    Walker* walker = first->addComponent<Walker>();
    const engine::Handle<engine::GameObject> oldObject = first.get();
    const engine::Handle<Walker> oldWalker = walker;
    const void* slot = first.get();
    first.reset();
    EXPECT_FALSE(oldObject);
    EXPECT_FALSE(oldWalker);

    // Made in the same slot (the freed one is handed out first): the old handles still
    // read as none, and the new object's own handles see it.
    auto second = std::make_unique<engine::GameObject>("second");
    EXPECT_EQ(static_cast<const void*>(second.get()), slot);
    EXPECT_FALSE(oldObject);
    EXPECT_FALSE(oldObject.refersTo(second.get()));
    const engine::Handle<engine::GameObject> newObject = second.get();
    EXPECT_EQ(newObject.get(), second.get());
    EXPECT_EQ(newObject->name(), "second");
}
