#pragma once
// What the retained UI hands the renderer each frame: plain data, no GL.
//
// Positions are in pixels of the 1080 x 1920 reference screen, origin bottom left;
// the renderer maps the reference screen onto the letterboxed window. Commands are
// drawn in order (back to front) with alpha blending. A command's texture is an image
// owned by the UI (sprite atlas, font atlas, colour glyph atlas), on the CPU or
// streamed; the renderer uploads it again whenever its version changes.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Math.h"

namespace engine::ui {

enum class TexelFormat : std::uint8_t {
    Rgba,   // 4 bytes a texel: red, green, blue, straight alpha
    Alpha,  // 1 byte a texel: white of this alpha (font glyphs: a quarter of the memory)
};

constexpr int bytesPerTexel(TexelFormat format) {
    return format == TexelFormat::Alpha ? 1 : 4;
}

struct UiTexture {
    std::uint32_t id = 0;       // stable for the texture's life, never 0 for a real one
    std::uint32_t version = 0;  // bumped whenever pixels change
    int width = 0;
    int height = 0;
    TexelFormat format = TexelFormat::Rgba;
    std::vector<std::uint8_t> pixels;  // width * height texels, row 0 at the top; or
                                       // none yet (nothing written: draws as white)

    // The rows of the latest writes, oldest first, each with the version it made, so
    // a renderer that holds an older version can upload just those rows (a new glyph
    // is a few rows of a tall atlas). A change of size clears it; only the last
    // kRecentWrites are kept, and a renderer that missed more uploads everything.
    struct RowSpan {
        std::uint32_t version;
        int top, bottom;  // rows [top, bottom)
    };
    static constexpr std::size_t kRecentWrites = 64;
    std::vector<RowSpan> recentWrites;

    // A streamed texture keeps no whole copy on the CPU (the sprite atlas once a renderer
    // takes it: the GPU has the texels, and a second copy of a tall atlas is megabytes
    // for nothing). `pixels` stays empty and every write waits in `blocks` until the
    // renderer uploads it, then is freed. A renderer that does not hold the texture as it
    // stands (it never had it, or its size changed) calls `resend`, which queues every
    // texel written so far again. One renderer at a time takes a texture's blocks.
    struct Block {
        int x, y, width, height;
        std::vector<std::uint8_t> texels;  // width * height texels, row 0 at the top
    };
    bool streamed = false;
    mutable std::vector<Block> blocks;
    mutable bool blocksTaken = false;  // a renderer has taken some: `blocks` is not all
    std::function<void()> resend;
};

struct UiVertex {
    Vec2 position;       // reference-screen pixels
    Vec2 uv;             // 0..1 over the texture, v = 0 at the top row
    std::uint32_t rgba;  // colour multiplier, 0xAABBGGRR (R in the low byte)
};

struct UiDrawCommand {
    const UiTexture* texture = nullptr;  // nullptr: untextured (white)
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

struct UiDrawList {
    std::vector<UiVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<UiDrawCommand> commands;

    void clear() {
        vertices.clear();
        indices.clear();
        commands.clear();
    }
};

inline std::uint32_t packColor(Vec4 c) {
    auto byte = [](float v) { return static_cast<std::uint32_t>(clamp01(v) * 255.0f + 0.5f); };
    return byte(c.r) | (byte(c.g) << 8) | (byte(c.b) << 16) | (byte(c.a) << 24);
}

}  // namespace engine::ui
