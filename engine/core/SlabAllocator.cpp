#include "engine/core/SlabAllocator.h"

#include <array>
#include <mutex>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define CRUSH_SLAB_POISON 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CRUSH_SLAB_POISON 1
#endif
#endif
#ifdef CRUSH_SLAB_POISON
#include <sanitizer/asan_interface.h>
#endif

namespace engine::detail {

namespace {

// Under the address sanitizer a slot that is not handed out is poisoned, so a use
// after free still reports.
void poison([[maybe_unused]] void* p, [[maybe_unused]] std::size_t size) {
#ifdef CRUSH_SLAB_POISON
    ASAN_POISON_MEMORY_REGION(p, size);
#endif
}
void unpoison([[maybe_unused]] void* p, [[maybe_unused]] std::size_t size) {
#ifdef CRUSH_SLAB_POISON
    ASAN_UNPOISON_MEMORY_REGION(p, size);
#endif
}

constexpr std::size_t kChunkBytes = 64 * 1024;
constexpr std::size_t kLine = 64;
// Classes of 16, 32, 48, 64, then every 64 bytes up to kLargest.
constexpr std::size_t kSmallClasses = kLine / 16;
constexpr std::size_t kClasses = kSmallClasses + SlabAllocator::kLargest / kLine - 1;

constexpr std::size_t slotSize(std::size_t size) {
    return size <= kLine ? (size + 15) / 16 * 16 : (size + kLine - 1) / kLine * kLine;
}
constexpr std::size_t classOf(std::size_t slot) {
    return slot <= kLine ? slot / 16 - 1 : kSmallClasses + slot / kLine - 2;
}
static_assert(classOf(slotSize(SlabAllocator::kLargest)) == kClasses - 1);
static_assert(classOf(slotSize(65)) == kSmallClasses);

struct FreeSlot {
    FreeSlot* next;
};

struct SizeClass {
    FreeSlot* free = nullptr;
    char* bump = nullptr;  // the unused rest of the newest chunk
    char* end = nullptr;
};

class Slabs {
public:
    void* take(std::size_t size) {
        const std::size_t slot = slotSize(size);
        std::lock_guard lock(m_mutex);
        SizeClass& c = m_classes[classOf(slot)];
        if (FreeSlot* f = c.free) {
            unpoison(f, slot);
            c.free = f->next;
            return f;
        }
        if (static_cast<std::size_t>(c.end - c.bump) < slot) {
            // The chunks are never given back: the run keeps them (a new scene's crowd
            // takes the slots its predecessor left).
            c.bump = static_cast<char*>(::operator new (kChunkBytes, std::align_val_t{kLine}));
            m_chunks.push_back(c.bump);
            c.end = c.bump + kChunkBytes / slot * slot;
            poison(c.bump, kChunkBytes);
        }
        void* p = c.bump;
        c.bump += slot;
        unpoison(p, slot);
        return p;
    }

    void give(void* block, std::size_t size) noexcept {
        const std::size_t slot = slotSize(size);
        std::lock_guard lock(m_mutex);
        SizeClass& c = m_classes[classOf(slot)];
        auto* f = static_cast<FreeSlot*>(block);
        f->next = c.free;
        c.free = f;
        poison(f, slot);
    }

private:
    std::mutex m_mutex;
    std::array<SizeClass, kClasses> m_classes{};
    std::vector<void*> m_chunks;  // every chunk, so that a leak checker sees them held
};

// Made on first use and never destroyed: objects held by statics are freed after
// every other static is gone.
Slabs& slabs() {
    static Slabs* s = new Slabs;
    return *s;
}

}  // namespace

void* SlabAllocator::allocate(std::size_t size) {
    if (size == 0) size = 1;
    if (size > kLargest) return ::operator new(size);
    return slabs().take(size);
}

void SlabAllocator::deallocate(void* block, std::size_t size) noexcept {
    if (!block) return;
    if (size == 0) size = 1;
    if (size > kLargest) {
        ::operator delete(block, size);
        return;
    }
    slabs().give(block, size);
}

}  // namespace engine::detail
