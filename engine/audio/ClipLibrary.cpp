/*
 * Maps names to clips and has their samples made ahead on a worker thread. add() stores an entry
 * under its name; the first find() builds the AudioClip from the entry's recipe and, if background
 * synthesis is on, queues it for SynthWorker. Later finds return the same clip until add()
 * replaces the entry. The registry, each entry and the worker have their own mutex, and the
 * registry's is released before an entry's is taken.
 */
#include "engine/audio/ClipLibrary.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Makes clips' samples in the background, oldest request first, so the sounds a scene
// names are ready by the time they play without holding up the scene's first frame.
// A clip read before the worker got to it is made by the reader (once either way).
class SynthWorker {
public:
    // The lock is dropped before join(), because run() needs the mutex to see m_stop; holding it
    // here would deadlock. Clips still queued are discarded, but one being made is finished first.
    ~SynthWorker() {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
            m_queue.clear();
        }
        m_changed.notify_all();
        if (m_thread.joinable()) m_thread.join();
    }
    void enqueue(ClipPtr clip) {
        {
            std::lock_guard lock(m_mutex);
            if (m_stop) return;
            m_queue.push_back(std::move(clip));
            // The thread starts with the first clip queued, so a program that queues none has no
            // worker. The check is made under the lock so that two callers can't both start one.
            if (!m_thread.joinable()) m_thread = std::thread([this] { run(); });
        }
        m_changed.notify_one();
    }
    // Holding stops the worker from taking another clip; one already being made is completed.
    // Queued clips stay in place until release.
    void hold(bool held) {
        {
            std::lock_guard lock(m_mutex);
            m_held = held;
        }
        m_changed.notify_all();
    }

private:
    void run() {
        for (;;) {
            ClipPtr next;
            {
                std::unique_lock lock(m_mutex);
                // m_stop is tested apart from m_held, so a held worker can still be shut down.
                m_changed.wait(lock, [&] { return m_stop || (!m_held && !m_queue.empty()); });
                if (m_stop) return;
                next = std::move(m_queue.front());
                m_queue.pop_front();
            }
            // Made outside the lock, so enqueue() and hold() don't wait for a whole clip to be
            // synthesized.
            next->make();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<ClipPtr> m_queue;  // guarded by m_mutex
    bool m_stop = false;          // guarded by m_mutex
    bool m_held = false;          // guarded by m_mutex
    std::thread m_thread;
};

std::atomic<bool> g_backgroundSynthesis{true};

SynthWorker& synthWorker() {
    static SynthWorker w;
    return w;
}

// One clip: its recipe and, once asked for, the clip that makes its samples.
struct Entry {
    std::string name;
    ClipLibrary::SynthFn synth;
    std::optional<std::size_t> frames;  // the recipe's declared length, when it has one
    std::mutex mutex;
    ClipPtr clip;  // guarded by mutex

    // The lock covers both the test and the creation, so threads asking at the same time share one
    // clip, and it is queued once.
    ClipPtr get() {
        std::lock_guard lock(mutex);
        if (!clip) {
            // An entry without a recipe gets one that returns no samples, as calling an empty
            // function would throw.
            AudioClip::Recipe recipe = synth
                                           ? AudioClip::Recipe(synth)
                                           : AudioClip::Recipe([] { return std::vector<float>{}; });
            clip = frames ? std::make_shared<const AudioClip>(name, *frames, std::move(recipe))
                          : std::make_shared<const AudioClip>(name, std::move(recipe));
            if (!clip->made() && g_backgroundSynthesis.load(std::memory_order_relaxed))
                synthWorker().enqueue(clip);
        }
        return clip;
    }
};

struct Registry {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<Entry>, std::less<>> entries;
    std::set<std::string, std::less<>> warned;
};

Registry& registry() {
    static Registry r;
    return r;
}

std::shared_ptr<Entry> entryFor(std::string_view name) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    auto it = r.entries.find(name);
    if (it != r.entries.end()) return it->second;
    // emplace() reports whether the name was new to the set, so each unknown name is logged once,
    // not at every lookup.
    if (r.warned.emplace(name).second) logWarning("audio", "no clip named \"{}\"", name);
    return nullptr;
}

}  // namespace

ClipPtr ClipLibrary::find(std::string_view name) {
    auto entry = entryFor(name);
    // The shared pointer keeps the entry alive here even if add() replaces it in the registry
    // meanwhile.
    return entry ? entry->get() : nullptr;
}

bool ClipLibrary::has(std::string_view name) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    return r.entries.find(name) != r.entries.end();
}

std::vector<std::string> ClipLibrary::names() {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    std::vector<std::string> out;
    for (const auto& [name, entry] : r.entries)
        out.push_back(name);
    return out;
}

void ClipLibrary::add(std::string name, SynthFn synth) {
    auto e = std::make_shared<Entry>();
    e->name = name;
    e->synth = std::move(synth);
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    // An existing name gets the new entry. Clips handed out earlier stay valid through their own
    // pointers, but later finds return the new one.
    r.entries[std::move(name)] = std::move(e);
}

void ClipLibrary::add(std::string name, SynthFn synth, std::size_t frames) {
    auto e = std::make_shared<Entry>();
    e->name = name;
    e->synth = std::move(synth);
    e->frames = frames;
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    r.entries[std::move(name)] = std::move(e);
}

void ClipLibrary::add(ClipPtr clip) {
    if (!clip) return;
    auto e = std::make_shared<Entry>();
    e->name = clip->name();
    // With the clip already set, get() returns it as it is and never queues it for the worker.
    e->clip = clip;
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    r.entries[clip->name()] = std::move(e);
}

void ClipLibrary::preloadAll() {
    // names() returns a copy and has released the registry lock, which find() must take again for
    // each name. Samples not yet made are made on the calling thread.
    for (const std::string& name : names())
        if (ClipPtr clip = find(name)) clip->make();
}

void ClipLibrary::setBackgroundSynthesis(bool on) {
    // Read when a clip is first built, so turning this off doesn't remove clips already queued.
    g_backgroundSynthesis.store(on, std::memory_order_relaxed);
}

void ClipLibrary::holdBackgroundSynthesis(bool held) {
    synthWorker().hold(held);
}

bool ClipLibrary::backgroundSynthesis() {
    return g_backgroundSynthesis.load(std::memory_order_relaxed);
}

}  // namespace engine
