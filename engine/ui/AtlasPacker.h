#pragma once
// Shelf packing of rectangles into a texture atlas whose height can grow.
// Sprites and font glyphs both live in atlases packed this way.

#include <cstdint>
#include <vector>

#include "engine/ui/UiDrawList.h"

namespace engine::ui {

// A fresh id for a UiTexture (never 0).
std::uint32_t newTextureId();

// Whether atlases stream their texels to a renderer (on while a GL renderer exists) or
// keep them whole (off, the default): see UiTexture::streamed. An atlas follows from its
// next put() on.
void setAtlasesStream(bool on);
bool atlasesStream();

class AtlasPacker {
public:
    // The atlas starts at width x height texels of `format`; it may grow up to
    // maxHeight rows, then (when maxWidth is above width) up to maxWidth columns.
    AtlasPacker(UiTexture& texture, int width, int height, int maxHeight,
                TexelFormat format = TexelFormat::Rgba, int maxWidth = 0);

    // Finds room for a w x h block, growing the texture downwards when needed, then
    // sideways once it is at its full height (blocks already packed keep their texel
    // place either way). False when the atlas is at its maximum size.
    [[nodiscard]] bool pack(int w, int h, int& x, int& y);

    // Copies w * h texels of the texture's format into it and bumps its version. The
    // texture's texels exist from the first write on (before it they are empty).
    void write(int x, int y, int w, int h, const std::uint8_t* texels);
    // Writes a block as write() does while atlases keep their texels; while they stream,
    // queues it for the renderer instead (the first one streamed sends what was written
    // before as one block of the whole texture, which then keeps no texels).
    void put(int x, int y, int w, int h, std::vector<std::uint8_t> texels);

private:
    struct Shelf {
        int y, height, x;
    };
    void grow(int minHeight);
    [[nodiscard]] bool widen();

    UiTexture& m_texture;
    int m_maxHeight;
    int m_maxWidth;
    int m_nextY = 0;
    std::vector<Shelf> m_shelves;
};

}  // namespace engine::ui
