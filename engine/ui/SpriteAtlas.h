#pragma once
// The sprite atlas: every UI picture, by name, in one CPU texture. It holds every
// picture of the sprite library (SpriteLibrary.h: the engine's shapes and what the
// game added), taken when the atlas is made and again before each draw.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/ui/AtlasPacker.h"
#include "engine/ui/UiDrawList.h"

namespace engine::ui {

struct Sprite {
    std::string name;
    int x = 0, y = 0, width = 0, height = 0;  // pixels in the atlas, y from the top
    // Nine-slice borders in sprite pixels: left, bottom, right, top. Zero: no slicing.
    Vec4 border{0.0f};
};

class SpriteAtlas {
public:
    SpriteAtlas();

    // The pixels, with every pending painter run first (oldest first).
    const UiTexture& texture() const {
        if (!m_pending.empty()) paintPending();
        return m_texture;
    }

    // Paints a sprite's straight RGBA pixels (width * height * 4 bytes, row 0 at the top);
    // it is given the atlas as painted so far, to copy a sprite already in it.
    using Painter = std::function<std::vector<std::uint8_t>(const UiTexture& atlasSoFar)>;

    // Takes the library's pictures added since the atlas last looked (cheap when none).
    void takeFromLibrary();

    // Adds (or replaces) a sprite from straight RGBA pixels, row 0 at the top.
    // False when the atlas is full.
    [[nodiscard]] bool add(std::string name, int width, int height, const std::uint8_t* rgba,
                           Vec4 border = Vec4(0.0f));

    // Adds (or replaces) a sprite whose pixels `paint` makes when the texture is next
    // read. False when the atlas is full (and `paint` is dropped).
    [[nodiscard]] bool add(std::string name, int width, int height, Painter paint,
                           Vec4 border = Vec4(0.0f));

    // The sprite of that name, or nullptr. An unknown name is logged once (the
    // element then draws untextured, as plain colour).
    const Sprite* find(std::string_view name) const;
    bool contains(std::string_view name) const { return m_byName.count(std::string(name)) != 0; }
    std::vector<std::string> names() const;
    // Bumped by every add, so cached lookups know to look again.
    std::uint32_t generation() const { return m_generation; }

private:
    struct Pending {
        int x, y, width, height;
        Painter paint;
    };
    // Filling in pixels already promised is a cache fill, so a const read may do it.
    void paintPending() const;

    mutable UiTexture m_texture;
    mutable AtlasPacker m_packer;
    mutable std::vector<Pending> m_pending;
    std::unordered_map<std::string, Sprite> m_byName;
    mutable std::unordered_set<std::string> m_warned;
    std::uint32_t m_generation = 0;
    std::uint64_t m_librarySerial = 0;
};

}  // namespace engine::ui
