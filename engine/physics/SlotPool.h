#pragma once
// Private to engine/physics: the physics' slots, handed out from blocks of many side
// by side instead of one heap allocation each, so that the walk over a crowd's
// thousands of slots every step reads neighbouring memory. A slot stays where it is
// until it is given back; a slot given back is reset and handed out again.

#include <cstddef>
#include <memory>
#include <new>
#include <vector>

namespace engine::detail {

template <class T, std::size_t kBlock = 256>
class SlotPool {
public:
    // A slot as a new T. Lives until give() or the pool's end.
    T* take() {
        if (m_free.empty()) grow();
        T* slot = m_free.back();
        m_free.pop_back();
        return slot;
    }
    // Back to the pool, reset to a new T (whatever it still owns is released now).
    void give(T* slot) {
        // Made again as T() makes it (zeroed first), as the block made it.
        std::destroy_at(slot);
        ::new (static_cast<void*>(slot)) T();
        m_free.push_back(slot);
    }

private:
    void grow() {
        m_blocks.push_back(std::make_unique<T[]>(kBlock));
        // Handed out from the block's start, so slots taken one after another are
        // neighbours.
        for (std::size_t i = kBlock; i-- > 0;)
            m_free.push_back(&m_blocks.back()[i]);
    }

    std::vector<std::unique_ptr<T[]>> m_blocks;
    std::vector<T*> m_free;
};

}  // namespace engine::detail
