#pragma once
// Multicast events: the way game objects tell each other that something happened.
//
// Listeners run synchronously inside raise(), in the order they were added.
// A raise works on a snapshot of the listener list: a listener added during a raise
// is first called by the next raise, and a listener removed during a raise is not
// called any more (its owner may be on the way out), so listeners may add and
// remove themselves, or each other, from inside a callback.
// Raising an event nobody listens to does nothing.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

// Identifies one subscription; pass it back to Event::remove.
using ListenerId = std::uint64_t;

template <typename... Args>
class Event {
public:
    using Callback = std::function<void(Args...)>;

    // Adds a listener. `owner` is an optional key for remove(owner): a component
    // usually subscribes with `this` and unsubscribes with `this` in OnDestroy.
    ListenerId add(Callback callback, const void* owner = nullptr) {
        auto entry = std::make_shared<Entry>();
        entry->id = ++m_lastId;
        entry->owner = owner;
        entry->callback = std::move(callback);
        m_entries.push_back(std::move(entry));
        return m_lastId;
    }

    // Removes one subscription; unknown ids are ignored.
    void remove(ListenerId id) {
        eraseIf([id](const Entry& e) { return e.id == id; });
    }

    // Removes every subscription added with this owner key.
    void remove(const void* owner) {
        if (owner == nullptr) return;
        eraseIf([owner](const Entry& e) { return e.owner == owner; });
    }

    void clear() {
        for (auto& e : m_entries)
            e->removed = true;
        m_entries.clear();
    }

    std::size_t listenerCount() const { return m_entries.size(); }

    template <typename... CallArgs>
    void raise(CallArgs&&... args) const {
        if (m_entries.empty()) return;
        // The snapshot keeps every entry alive even if it is removed mid-raise.
        const std::vector<std::shared_ptr<Entry>> snapshot = m_entries;
        for (const auto& entry : snapshot) {
            if (!entry->removed) entry->callback(args...);
        }
    }

private:
    struct Entry {
        ListenerId id = 0;
        const void* owner = nullptr;
        Callback callback;
        bool removed = false;
    };

    template <typename Pred>
    void eraseIf(Pred pred) {
        for (auto it = m_entries.begin(); it != m_entries.end();) {
            if (pred(**it)) {
                (*it)->removed = true;
                it = m_entries.erase(it);
            } else {
                ++it;
            }
        }
    }

    std::vector<std::shared_ptr<Entry>> m_entries;
    ListenerId m_lastId = 0;
};

}  // namespace engine
