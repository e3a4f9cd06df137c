#include "engine/ui/SpriteLibrary.h"

#include <algorithm>
#include <atomic>
#include <mutex>

namespace engine::ui {
namespace {

struct Entry {
    std::string name;
    SpriteLibrary::DrawFn draw;
    std::uint64_t serial = 0;
    std::shared_ptr<const SpriteImage> image;  // drawn on first take
};

struct Library {
    std::mutex mutex;
    std::vector<Entry> entries;  // in the order added; a replaced picture moves to the end
    std::atomic<std::uint64_t> serial{0};

    Library() {
        for (SpriteRecipe& r : builtInShapes())
            addLocked(std::move(r.name), std::move(r.draw));
    }

    void addLocked(std::string name, SpriteLibrary::DrawFn draw) {
        std::erase_if(entries, [&](const Entry& e) { return e.name == name; });
        entries.push_back({std::move(name), std::move(draw), ++serial, nullptr});
    }
};

Library& library() {
    static Library l;
    return l;
}

}  // namespace

void SpriteLibrary::add(std::string name, DrawFn draw) {
    Library& l = library();
    std::lock_guard lock(l.mutex);
    l.addLocked(std::move(name), std::move(draw));
}

bool SpriteLibrary::has(std::string_view name) {
    Library& l = library();
    std::lock_guard lock(l.mutex);
    return std::any_of(l.entries.begin(), l.entries.end(),
                       [&](const Entry& e) { return e.name == name; });
}

std::vector<std::string> SpriteLibrary::names() {
    Library& l = library();
    std::lock_guard lock(l.mutex);
    std::vector<std::string> out;
    for (const Entry& e : l.entries)
        out.push_back(e.name);
    return out;
}

std::uint64_t SpriteLibrary::serial() {
    return library().serial.load();
}

std::vector<std::shared_ptr<const SpriteImage>> SpriteLibrary::takeSince(std::uint64_t& serial) {
    Library& l = library();
    std::lock_guard lock(l.mutex);
    std::vector<std::shared_ptr<const SpriteImage>> out;
    for (Entry& e : l.entries) {
        if (e.serial <= serial) continue;
        if (!e.image) {
            SpriteImage image = e.draw ? e.draw() : SpriteImage{};
            image.name = e.name;
            e.image = std::make_shared<const SpriteImage>(std::move(image));
        }
        out.push_back(e.image);
    }
    serial = l.serial.load();
    return out;
}

}  // namespace engine::ui
