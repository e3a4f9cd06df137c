/*
 * Holds the process's pictures in one ordered list and draws each only when its pixels are asked
 * for. A reader finds its entry under the list's mutex, releases that, then draws under the
 * entry's own mutex, so a slow drawing does not block the list. takeSince() hands out closures
 * that share the entry, and a rising serial tells each caller which entries it has not taken yet.
 */
#include "engine/ui/SpriteLibrary.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <mutex>

namespace engine::ui {
namespace {

std::atomic<bool> g_keepPictures{true};

// One picture: its recipe and, once something read it, its pixels. Shared with the
// atlases' painters, so a picture replaced in the library still paints what was placed.
struct Entry {
    std::string name;
    SpriteLibrary::DrawFn draw;
    SpriteSize size;  // declared
    std::uint64_t serial = 0;
    std::mutex mutex;                         // one thread draws it
    std::shared_ptr<const SpriteImage> kept;  // while pictures are kept
    std::weak_ptr<const SpriteImage> lent;    // otherwise: alive while a reader holds it
    std::atomic<bool> done{false};            // drawn at least once

    // `draw` runs with this entry's mutex held, so it must not read its own picture; it may use
    // the rest of the library, whose lock is not held here.
    std::shared_ptr<const SpriteImage> drawn() {
        std::lock_guard lock(mutex);
        if (kept) return kept;
        if (auto image = lent.lock()) return image;
        SpriteImage out = draw ? draw() : SpriteImage{};
        out.name = name;
        if (out.width != size.width || out.height != size.height ||
            out.rgba.size() != std::size_t(size.width) * size.height * 4) {
            assert(false && "a sprite's recipe drew another size than it declared");
            // Where assert is compiled out, zeroed pixels of the declared size take over, so
            // readers still get the byte count they expect: 8 x 8 gives 256.
            out.rgba.assign(std::size_t(size.width) * size.height * 4, 0);
            out.width = size.width;
            out.height = size.height;
        }
        out.border = size.border;
        auto image = std::make_shared<const SpriteImage>(std::move(out));
        if (g_keepPictures.load())
            kept = image;
        else
            lent = image;
        // Not cleared again, so it stays true after a lent picture is freed. The release pairs
        // with the acquire in SpriteLibrary::drawn(), which skips the entry's mutex and so does
        // not wait for a drawing.
        done.store(true, std::memory_order_release);
        return image;
    }
};

struct Library {
    std::mutex mutex;
    // In the order added; a replaced picture moves to the end.
    std::vector<std::shared_ptr<Entry>> entries;
    std::atomic<std::uint64_t> serial{0};

    Library() {
        for (SpriteRecipe& r : builtInShapes())
            addLocked(std::move(r.name), r.size, std::move(r.draw));
    }

    void addLocked(std::string name, SpriteSize size, SpriteLibrary::DrawFn draw) {
        // Must run before `name` is moved from. A replacement also takes a new serial: replace
        // picture 3 when the newest is 12 and it becomes 13, so a caller that has seen 12 takes it
        // again.
        std::erase_if(entries, [&](const auto& e) { return e->name == name; });
        auto e = std::make_shared<Entry>();
        e->name = std::move(name);
        e->draw = std::move(draw);
        e->size = size;
        e->serial = ++serial;
        entries.push_back(std::move(e));
    }

    std::shared_ptr<Entry> findLocked(std::string_view name) const {
        for (const auto& e : entries)
            if (e->name == name) return e;
        return nullptr;
    }
};

Library& library() {
    static Library l;
    return l;
}

}  // namespace

void SpriteLibrary::add(std::string name, SpriteSize size, DrawFn draw) {
    Library& l = library();
    std::lock_guard lock(l.mutex);
    l.addLocked(std::move(name), size, std::move(draw));
}

bool SpriteLibrary::has(std::string_view name) {
    Library& l = library();
    std::lock_guard lock(l.mutex);
    return l.findLocked(name) != nullptr;
}

std::vector<std::string> SpriteLibrary::names() {
    Library& l = library();
    std::lock_guard lock(l.mutex);
    std::vector<std::string> out;
    for (const auto& e : l.entries)
        out.push_back(e->name);
    return out;
}

std::shared_ptr<const SpriteImage> SpriteLibrary::image(std::string_view name) {
    std::shared_ptr<Entry> e;
    {
        Library& l = library();
        std::lock_guard lock(l.mutex);
        e = l.findLocked(name);
    }
    // Drawn outside the library's lock, so other threads may add and look up meanwhile.
    return e ? e->drawn() : nullptr;
}

void SpriteLibrary::keepPictures(bool keep) {
    g_keepPictures.store(keep);
}

bool SpriteLibrary::drawn(std::string_view name) {
    Library& l = library();
    std::lock_guard lock(l.mutex);
    const auto e = l.findLocked(name);
    return e && e->done.load(std::memory_order_acquire);
}

std::uint64_t SpriteLibrary::serial() {
    return library().serial.load();
}

std::vector<SpriteLibrary::Picture> SpriteLibrary::takeSince(std::uint64_t& serial) {
    Library& l = library();
    std::lock_guard lock(l.mutex);
    std::vector<Picture> out;
    for (const auto& e : l.entries)
        if (e->serial > serial) out.push_back({e->name, e->size, [e] { return e->drawn(); }});
    // Read under the same lock as the copy, so an add from another thread falls wholly before or
    // after this mark and is not skipped.
    serial = l.serial.load();
    return out;
}

}  // namespace engine::ui
