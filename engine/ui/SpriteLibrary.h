#pragma once
// Every UI picture of the process, by name. The engine's own shapes (SpriteArt.h)
// are there from the start; the game adds its pictures at start-up with add(). Each
// picture is drawn the first time an atlas takes it, then shared read-only by every
// atlas; an atlas takes the pictures added since it last looked before it draws, so
// a picture added after the UI was made still reaches it.
//
// Thread-safe.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/SpriteArt.h"

namespace engine::ui {

class SpriteLibrary {
public:
    using DrawFn = std::function<SpriteImage()>;

    // Adds (or replaces) the picture `draw` makes; its name is `name` whatever the
    // image says.
    static void add(std::string name, DrawFn draw);
    static bool has(std::string_view name);
    // Every picture name, in the order they were added.
    static std::vector<std::string> names();

    // Bumped by every add.
    static std::uint64_t serial();
    // The pictures added after `serial` (0: every one) in the order they were added,
    // drawn now if they were not yet; `serial` moves on to the newest.
    static std::vector<std::shared_ptr<const SpriteImage>> takeSince(std::uint64_t& serial);
};

}  // namespace engine::ui
