#pragma once
// The sprite atlas: every UI picture, by name, in one CPU texture. It holds every
// picture of the sprite library (SpriteLibrary.h: the engine's shapes and what the
// game added), taken when the atlas is made and again before each draw.
//
// A sprite's size is known when it is added; its place (and so its uvs) and its pixels
// come when it is first painted, so the atlas is as large as the pictures shown. The
// draw paints the sprites it draws (paint()) before it works out any uv, so a picture
// nobody shows is never painted nor placed; reading the whole texture paints them all.
//
// While a renderer takes streamed textures (streamToRenderer()), the atlas keeps no
// whole copy of its texels: each painted sprite goes to the renderer as a block and is
// freed there, and is painted again only if a renderer asks for everything again (a new
// window, an atlas grown to a new size). Otherwise (headless, tests) the texture holds
// every texel painted, for whoever reads them.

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
    // How far from the sprite's centre its nearest visible texel lies, in texels (the
    // distance between texel centres), worked out when it is painted: a ring has a
    // clear hole that a draw need not shade. 0 until painted, or with ink at the centre.
    float clearRadius = 0.0f;
    // How far from the centre its farthest visible texel lies, in texels: a round picture
    // has clear corners that a draw need not shade either. 0 until painted, or with no ink.
    float inkRadius = 0.0f;
};

class SpriteAtlas {
public:
    SpriteAtlas();

    // The pixels, with every pending painter run first (oldest first).
    const UiTexture& texture() const {
        if (!m_pending.empty()) paintPending();
        return m_texture;
    }
    // The texture as painted so far: what a draw hands on, having painted the sprites
    // it draws with paint(). Same object as texture().
    const UiTexture& paintedSoFar() const { return m_texture; }
    // Whether the sprite is in the atlas with its pixels (added from pixels, or its
    // painter has run).
    bool painted(std::string_view name) const {
        return contains(name) && m_pending.count(std::string(name)) == 0;
    }
    // Places the sprite and runs its painter now if it has not run yet (cheap when it
    // has). Placing may grow the texture, which moves every uv.
    void paint(const Sprite& sprite) const {
        if (!m_pending.empty()) paintOne(sprite.name);
    }

    // Paints a sprite's straight RGBA pixels (width * height * 4 bytes, row 0 at the top);
    // it is given the atlas as painted so far (no pixels when streamed). Painters run when
    // their sprite is first drawn, or all, oldest first, when the whole texture is read;
    // a streamed atlas may run one again when its renderer asks for every texel.
    using Painter = std::function<std::vector<std::uint8_t>(const UiTexture& atlasSoFar)>;

    // Takes the library's pictures added since the atlas last looked (cheap when none).
    void takeFromLibrary();

    // Adds (or replaces) a sprite from straight RGBA pixels, row 0 at the top, painted
    // and placed at once. False when the atlas is full.
    [[nodiscard]] bool add(std::string name, int width, int height, const std::uint8_t* rgba,
                           Vec4 border = Vec4(0.0f));

    // Adds (or replaces) a sprite whose pixels `paint` makes when it is first drawn or
    // the texture is read. False when it could never fit (and `paint` is dropped); one
    // that finds the atlas full when it is painted is logged and draws as plain colour.
    [[nodiscard]] bool add(std::string name, int width, int height, Painter paint,
                           Vec4 border = Vec4(0.0f));

    // The sprite of that name, or nullptr; its place is good once it is painted. An unknown name is
    // logged once (the element then draws untextured, as plain colour).
    const Sprite* find(std::string_view name) const;
    bool contains(std::string_view name) const { return m_byName.count(std::string(name)) != 0; }
    std::vector<std::string> names() const;
    // Bumped by every add, so cached lookups know to look again.
    std::uint32_t generation() const { return m_generation; }

    // Whether atlases stream their texels to a renderer (on while a GL renderer exists)
    // or keep them whole (off, the default). An atlas follows from its next write on;
    // the sprite library keeps no pictures while it is on (SpriteLibrary::keepPictures).
    static void streamToRenderer(bool on);

private:
    // Texels. The texture starts square and grows downwards as sprites are painted.
    static constexpr int kWidth = 1024;
    static constexpr int kMaxHeight = 4096;
    static constexpr int kGap = 1;  // the packer's gap round each sprite

    struct Pending {
        std::uint64_t order;  // when it was added, so painting them all keeps that order
        std::string name;
        int x, y, width, height;  // x, y: the place, once painted
        Painter paint;
    };
    // Filling in pixels already promised is a cache fill, so a const read may do it.
    void paintPending() const;
    void paintOne(const std::string& name) const;
    void run(Pending p) const;
    // Writes a sprite's texels: into the texture, or as a block for the renderer.
    void put(const Pending& p, std::vector<std::uint8_t> rgba) const;
    // Queues the texels of every sprite painted so far, for a renderer that lost them.
    void resend() const;

    mutable UiTexture m_texture;
    mutable AtlasPacker m_packer;
    mutable std::unordered_map<std::string, Pending> m_pending;  // by sprite name
    // What painted each sprite, kept for resend() (cheap: the library keeps its pictures).
    mutable std::unordered_map<std::string, Pending> m_painted;
    std::uint64_t m_pendingOrder = 0;
    mutable std::unordered_map<std::string, Sprite> m_byName;  // placed as they are painted
    mutable std::unordered_set<std::string> m_warned;
    std::uint32_t m_generation = 0;
    std::uint64_t m_librarySerial = 0;
};

}  // namespace engine::ui
