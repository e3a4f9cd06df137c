#pragma once
// Every UI picture of the process, by name. The engine's own shapes (SpriteArt.h)
// are there from the start; the game adds its pictures at start-up with add(). A
// picture whose size is declared when it is added takes its place in an atlas without
// being drawn: it is drawn the first time something reads its pixels (an atlas that
// draws it, image()), once per process, then shared read-only by every atlas. So a run
// that never draws (headless) never paints a picture. While pictures are not kept
// (keepPictures(false): a renderer holds them), a picture lives only while a reader
// holds it, and is drawn again if it is read after that. An atlas takes the pictures
// added since it last looked before it draws, so a picture added after the UI was
// made still reaches it.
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

    // A picture as an atlas takes it: its place is known at once, its pixels come from
    // image(), which draws them on the first call (any thread, once) and is cheap after.
    struct Picture {
        std::string name;
        SpriteSize size;
        std::function<std::shared_ptr<const SpriteImage>()> image;
    };

    // Adds (or replaces) the picture `draw` makes, exactly `size` (a picture drawn
    // another size is a programmer's error: asserted, and drawn transparent); its name is
    // `name` whatever the image says.
    static void add(std::string name, SpriteSize size, DrawFn draw);
    static bool has(std::string_view name);
    // Every picture name, in the order they were added.
    static std::vector<std::string> names();
    // The picture's pixels, drawn now if they were not yet; nullptr for an unknown name.
    static std::shared_ptr<const SpriteImage> image(std::string_view name);
    // Whether the picture has been drawn yet (asking does not draw it).
    static bool drawn(std::string_view name);
    // Whether pictures drawn from now on are kept for the process (the default) or
    // freed when their last reader lets go (while atlases stream to a renderer).
    static void keepPictures(bool keep);

    // Bumped by every add.
    static std::uint64_t serial();
    // The pictures added after `serial` (0: every one) in the order they were added,
    // none drawn; `serial` moves on to the newest.
    static std::vector<Picture> takeSince(std::uint64_t& serial);
};

}  // namespace engine::ui
