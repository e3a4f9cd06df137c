#include "engine/audio/ClipLibrary.h"

#include <map>
#include <mutex>
#include <set>

#include "engine/core/Log.h"

namespace engine {
namespace {

// One clip: its recipe and, once made, its samples. Each entry has its own lock, so a
// loader thread making the music does not hold up a click on the main thread.
struct Entry {
    std::string name;
    ClipLibrary::SynthFn synth;
    std::mutex mutex;
    ClipPtr clip;  // guarded by mutex

    ClipPtr get() {
        std::lock_guard lock(mutex);
        if (!clip)
            clip = std::make_shared<const AudioClip>(name, synth ? synth() : std::vector<float>{});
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
    if (r.warned.emplace(name).second) logWarning("audio", "no clip named \"{}\"", name);
    return nullptr;
}

}  // namespace

ClipPtr ClipLibrary::find(std::string_view name) {
    auto entry = entryFor(name);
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
    r.entries[std::move(name)] = std::move(e);
}

void ClipLibrary::add(ClipPtr clip) {
    if (!clip) return;
    auto e = std::make_shared<Entry>();
    e->name = clip->name();
    e->clip = clip;
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    r.entries[clip->name()] = std::move(e);
}

void ClipLibrary::preloadAll() {
    for (const std::string& name : names())
        find(name);
}

}  // namespace engine
