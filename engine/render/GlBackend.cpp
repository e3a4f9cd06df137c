// The GL backend: draws a FramePlan.
//
// Index (the shader sources are in GlShaders.cpp): program helpers - GPU caches (meshes, UI
// textures) - per-frame draw: bars, camera passes (ground, opaque, blob shadows, faded, particles)
// into the window or into the scaled-down scene target and stretched over the window, the UI
// overlay.
//
// Every mesh instance is 80 bytes (model matrix + colour) in one stream buffer that is
// filled once a frame; a batch points the instance attributes at its slice, so a
// hundred copies of one mesh cost one glDrawElementsInstanced.

#include "engine/render/GlBackend.h"

#include <epoxy/gl.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/ReferenceScreen.h"
#include "engine/render/GlShaders.h"
#include "engine/render/Mesh.h"
#include "engine/render/SceneTarget.h"
#include "engine/render/Shader.h"
#include "engine/ui/SpriteAtlas.h"

namespace engine {

namespace {

// How far the fog goes at its end: a hint of the far city stays.
constexpr float kFogStrength = 0.85f;
// Frames a cleared window depth serves (see GlBackend::m_depthSlices): a 32-bit buffer
// split four ways keeps 30 bits for each frame, more than the 24 of a usual one.
constexpr int kDepthSlices = 4;

// A rectangle of drawable pixels, x0 y0 inclusive, x1 y1 exclusive.
struct PixelRect {
    GLint x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    bool operator==(const PixelRect&) const = default;
    // The part of this inside `other` (empty when none).
    PixelRect inside(const PixelRect& other) const {
        return {std::max(x0, other.x0), std::max(y0, other.y0), std::min(x1, other.x1),
                std::min(y1, other.y1)};
    }
};

PixelRect letterboxPixels(const Letterbox& box) {
    return {static_cast<GLint>(box.x), static_cast<GLint>(box.y),
            static_cast<GLint>(box.x + box.width + 0.5f),
            static_cast<GLint>(box.y + box.height + 0.5f)};
}

// Where a camera draws: its rectangle on the reference screen in drawable pixels (it
// may hang over the edge, when the camera shakes), and the part of that inside the
// letterbox, which the scissor keeps it to.
struct PassArea {
    GLint vx, vy;
    GLsizei vw, vh;
    PixelRect scissor;
};

PassArea passArea(const CameraPass& pass, const Letterbox& box) {
    const float s = box.scale();
    PassArea a{};
    a.vx = static_cast<GLint>(box.x + pass.pixelRect.x * s);
    a.vy = static_cast<GLint>(box.y + pass.pixelRect.y * s);
    a.vw = static_cast<GLsizei>(pass.pixelRect.z * s + 0.5f);
    a.vh = static_cast<GLsizei>(pass.pixelRect.w * s + 0.5f);
    a.scissor = PixelRect{a.vx, a.vy, a.vx + a.vw, a.vy + a.vh}.inside(letterboxPixels(box));
    return a;
}

void scissorTo(const PixelRect& r) {
    glScissor(r.x0, r.y0, std::max(0, r.x1 - r.x0), std::max(0, r.y1 - r.y0));
}

// ---- program helpers -------------------------------------------------------------------

GLuint compile(GLenum type, const std::string& source, const char* label) {
    GLuint s = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        logError("render", "shader '{}' does not compile: {}", label, log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

struct Program {
    GLuint id = 0;
    std::unordered_map<std::string, GLint> uniforms;

    GLint at(const char* name) {
        auto it = uniforms.find(name);
        if (it != uniforms.end()) return it->second;
        return uniforms[name] = glGetUniformLocation(id, name);
    }
};

bool link(Program& p, const std::string& header, const std::string& vs, const char* fs,
          const char* label) {
    const GLuint v = compile(GL_VERTEX_SHADER, header + vs, label);
    const GLuint f = compile(GL_FRAGMENT_SHADER, header + fs, label);
    if (!v || !f) return false;
    p.id = glCreateProgram();
    glAttachShader(p.id, v);
    glAttachShader(p.id, f);
    glLinkProgram(p.id);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetProgramInfoLog(p.id, sizeof log, nullptr, log);
        logError("render", "program '{}' does not link: {}", label, log);
        return false;
    }
    return true;
}

// ---- GPU caches --------------------------------------------------------------------------

struct GpuMesh {
    std::weak_ptr<const Mesh> source;
    std::uint32_t version = ~0u;
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
};

struct GpuTexture {
    std::uint32_t version = ~0u;
    GLuint id = 0;
    int width = 0, height = 0;
};

// The rows written since `version`, when the texture's log covers every change since
// then (same size, each version one logged write); false when it must go up whole.
bool changedRows(const ui::UiTexture& tex, const GpuTexture& g, int& top, int& bottom) {
    if (!g.id || g.width != tex.width || g.height != tex.height || tex.version <= g.version)
        return false;
    std::uint32_t covered = 0;
    top = tex.height;
    bottom = 0;
    for (const ui::UiTexture::RowSpan& span : tex.recentWrites) {
        if (span.version <= g.version) continue;
        ++covered;
        top = std::min(top, span.top);
        bottom = std::max(bottom, span.bottom);
    }
    return covered == tex.version - g.version && top < bottom;
}

// The corners of the polygon round the unit disc (kDiscSides), counter-clockwise. Its
// triangles fan from the first corner, so each corner is shaded once a disc, not once
// for each of its triangles.
std::vector<Vec2> discCorners() {
    const float pi = 3.14159265f;
    const float r = 1.0f / std::cos(pi / kDiscSides);  // the edges touch the disc
    std::vector<Vec2> corners;
    for (int i = 0; i < kDiscSides; ++i) {
        const float a = 2.0f * pi * static_cast<float>(i) / kDiscSides;
        corners.emplace_back(r * std::cos(a), r * std::sin(a));
    }
    return corners;
}

void pointInstanceAttributes(GLuint instanceBuffer, std::size_t firstInstance) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    const std::size_t base = firstInstance * sizeof(MeshInstance);
    for (int i = 0; i < 5; ++i) {
        const GLuint loc = static_cast<GLuint>(3 + i);
        glEnableVertexAttribArray(loc);
        glVertexAttribPointer(
            loc, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
            reinterpret_cast<const void*>(base + static_cast<std::size_t>(i) * sizeof(Vec4)));
        glVertexAttribDivisor(loc, 1);
    }
}

// What CRUSH_RENDER_SKIP (a comma-separated list of these names) leaves out of every
// frame, to measure what each part costs a software renderer: ground, opaque, shadows,
// faded, particles, overlay.
struct SkippedParts {
    bool ground = false, opaque = false, shadows = false, faded = false, particles = false,
         overlay = false;

    static SkippedParts fromEnvironment() {
        SkippedParts out;
        const char* list = std::getenv("CRUSH_RENDER_SKIP");
        if (!list) return out;
        const std::string names = std::string(",") + list + ",";
        auto has = [&](const char* name) {
            return names.find(std::string(",") + name + ",") != std::string::npos;
        };
        out.ground = has("ground");
        out.opaque = has("opaque");
        out.shadows = has("shadows");
        out.faded = has("faded");
        out.particles = has("particles");
        out.overlay = has("overlay");
        logWarning("render", "CRUSH_RENDER_SKIP={}: parts of every frame are not drawn", list);
        return out;
    }
};

class GlBackend : public RenderBackend {
public:
    bool init(bool gles, bool software);
    ~GlBackend() override;
    void draw(const FramePlan& plan, const Letterbox& box, Vec2 drawableSize,
              RenderStats& stats) override;
    void setSceneScale(float fraction) override { m_sceneScale = std::clamp(fraction, 0.1f, 1.0f); }

private:
    GpuMesh& upload(const MeshPtr& mesh);
    GLuint texture(const ui::UiTexture* tex);
    GLuint streamedTexture(const ui::UiTexture& tex);
    // `cleared`: the pass's area already holds its background and a cleared depth.
    void drawPass(const FramePlan& plan, const CameraPass& pass, const Letterbox& box, bool cleared,
                  RenderStats& stats);
    // With `program`, m_toon or m_ground.
    void drawBatches(Program& program, const FramePlan& plan, const std::vector<MeshBatch>& batches,
                     const CameraPass& pass, const Mat4& viewProjection, RenderStats& stats);
    void drawOverlay(const FramePlan& plan, const Letterbox& box, RenderStats& stats);
    // Binds the scene target at m_sceneScale of `drawableSize`, when the scene is to be
    // drawn scaled and the target can be made (false: nothing bound).
    bool bindSceneTarget(Vec2 drawableSize);
    void stretchSceneTarget(Vec2 drawableSize, RenderStats& stats);

    // The ground layer's program is Toon with a colour per face (see init()).
    Program m_toon, m_ground, m_shadow, m_particle, m_ui, m_uiPlain, m_upscale;
    float m_sceneScale = 1.0f;
    SceneTarget m_target;
    GLuint m_emptyVao = 0;
    int m_windowSamples = 0;  // of the window's own framebuffer
    SkippedParts m_skip;
    // The window's depth is cleared once every m_depthSlices frames (1: every frame).
    // In between, each frame draws its depth into a slice of the range nearer than the
    // last frame's (glDepthRange), so whatever an earlier frame left is behind all of
    // it. Clearing a whole depth buffer is among the dearest things a software
    // renderer does in a frame; the slices cost depth precision, so they are only
    // used with a 32-bit buffer, and only on a software renderer (see init).
    // m_depthSlice: this frame's, 0 right after a clear.
    int m_depthSlices = 1, m_depthSlice = 0;
    Vec2 m_depthSize{-1.0f};         // the window's size when its depth was drawn (-1: not drawn)
    bool m_cutsBelowGround = false;  // clip distances cut what is below the ground layer
    GLuint m_instanceBuffer = 0;
    std::size_t m_instanceCapacity = 0;
    GLuint m_particleVao = 0, m_particleQuad = 0, m_particleBuffer = 0;
    std::size_t m_particleCapacity = 0;
    GLuint m_uiVao = 0, m_uiVbo = 0, m_uiIbo = 0;
    GLuint m_white = 0;
    MeshPtr m_shadowDisc;
    std::unordered_map<std::uint64_t, GpuMesh> m_meshes;
    std::unordered_map<std::uint32_t, GpuTexture> m_textures;
    std::uint64_t m_frames = 0;
};

bool GlBackend::init(bool gles, bool software) {
    // The UI's draw list is in reference-screen pixels; the shader maps them to clip space.
    // A world position's height over the ground layer is the clip distance that cuts off
    // what is below it; OpenGL ES 3.0 has no clip distances, and there the ground layer
    // keeps the depth test instead (see drawPass()).
    m_cutsBelowGround = !gles;
    const std::string header =
        std::string(gles ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n") +
        fmt::format("#define REFERENCE_SIZE vec2({:.1f}, {:.1f})\n", kReferenceWidth,
                    kReferenceHeight) +
        (gles ? "#define CUT_BELOW_GROUND(y)\n"
              : "#define CUT_BELOW_GROUND(y) gl_ClipDistance[0] = (y) - uGroundTop\n");
    const std::string instanced = glsl::kMeshInstanceInputs;
    // The ground layer is flat, each face one colour under one light, so its colour is
    // taken from each triangle's last vertex instead of being interpolated: four values
    // fewer to work out at nearly every pixel of the screen, the same picture.
    if (!link(m_toon, header + "#define FACE_COLOR\n", instanced + glsl::kMeshVertex,
              glsl::kToonFragment, "toon") ||
        !link(m_ground, header + "#define FACE_COLOR flat\n", instanced + glsl::kMeshVertex,
              glsl::kToonFragment, "ground") ||
        !link(m_shadow, header, instanced + glsl::kShadowVertex, glsl::kShadowFragment, "shadow") ||
        !link(m_particle, header, glsl::kParticleVertex, glsl::kParticleFragment, "particle") ||
        !link(m_ui, header, glsl::kUiVertex, glsl::kUiFragment, "ui") ||
        !link(m_uiPlain, header, glsl::kUiVertex, glsl::kUiPlainFragment, "ui plain") ||
        !link(m_upscale, header, glsl::kUpscaleVertex, glsl::kUpscaleFragment, "upscale"))
        return false;
    m_skip = SkippedParts::fromEnvironment();
    glGenVertexArrays(1, &m_emptyVao);
    // The scene target is drawn with as many samples as the window has, so that turning
    // the scale on does not turn the anti-aliasing off.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glGetIntegerv(GL_SAMPLES, &m_windowSamples);
    GLint depthBits = 0;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH,
                                          GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &depthBits);
    // Only a software renderer's depth buffer is plain memory that stays as it was from
    // one swap to the next; a graphics card may drop it at a swap, and clears it for
    // next to nothing anyway.
    m_depthSlices = software && depthBits >= 32 ? kDepthSlices : 1;

    // The sprite atlas need not keep its texels on the CPU: this backend holds them.
    ui::SpriteAtlas::streamToRenderer(true);
    glGenBuffers(1, &m_instanceBuffer);

    // Billboards: one disc polygon, instance data from a stream buffer.
    const std::vector<Vec2> corners = discCorners();
    glGenVertexArrays(1, &m_particleVao);
    glBindVertexArray(m_particleVao);
    glGenBuffers(1, &m_particleQuad);
    glBindBuffer(GL_ARRAY_BUFFER, m_particleQuad);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(corners.size() * sizeof(Vec2)),
                 corners.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glGenBuffers(1, &m_particleBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, m_particleBuffer);
    for (GLuint loc = 1; loc <= 2; ++loc) {
        glEnableVertexAttribArray(loc);
        glVertexAttribPointer(loc, 4, GL_FLOAT, GL_FALSE, sizeof(BillboardInstance),
                              reinterpret_cast<const void*>((loc - 1) * sizeof(Vec4)));
        glVertexAttribDivisor(loc, 1);
    }

    // The UI overlay's stream buffers.
    glGenVertexArrays(1, &m_uiVao);
    glBindVertexArray(m_uiVao);
    glGenBuffers(1, &m_uiVbo);
    glGenBuffers(1, &m_uiIbo);
    glBindBuffer(GL_ARRAY_BUFFER, m_uiVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_uiIbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ui::UiVertex),
                          reinterpret_cast<const void*>(offsetof(ui::UiVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ui::UiVertex),
                          reinterpret_cast<const void*>(offsetof(ui::UiVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ui::UiVertex),
                          reinterpret_cast<const void*>(offsetof(ui::UiVertex, rgba)));
    glBindVertexArray(0);

    const std::uint32_t white = 0xffffffffu;
    glGenTextures(1, &m_white);
    glBindTexture(GL_TEXTURE_2D, m_white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    // The shadow disc lies on the ground (x, z); its faces are drawn from both sides.
    std::vector<MeshVertex> discVertices;
    std::vector<std::uint32_t> discIndices;
    for (const Vec2& c : corners)
        discVertices.push_back(MeshVertex{Vec3(c.x, 0.0f, c.y)});
    for (std::uint32_t i = 1; i + 1 < static_cast<std::uint32_t>(kDiscSides); ++i)
        discIndices.insert(discIndices.end(), {0u, i, i + 1});
    auto disc = std::make_shared<Mesh>("blob shadow");
    disc->setData(std::move(discVertices), std::move(discIndices));
    m_shadowDisc = std::move(disc);
    return true;
}

GlBackend::~GlBackend() {
    ui::SpriteAtlas::streamToRenderer(false);
    for (auto& [id, m] : m_meshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (auto& [id, t] : m_textures)
        glDeleteTextures(1, &t.id);
    const GLuint buffers[] = {m_instanceBuffer, m_particleQuad, m_particleBuffer, m_uiVbo, m_uiIbo};
    glDeleteBuffers(5, buffers);
    glDeleteVertexArrays(1, &m_particleVao);
    glDeleteVertexArrays(1, &m_uiVao);
    glDeleteVertexArrays(1, &m_emptyVao);
    glDeleteTextures(1, &m_white);
    for (Program* p : {&m_toon, &m_ground, &m_shadow, &m_particle, &m_ui, &m_uiPlain, &m_upscale})
        if (p->id) glDeleteProgram(p->id);
}

GpuMesh& GlBackend::upload(const MeshPtr& mesh) {
    GpuMesh& g = m_meshes[mesh->id()];
    if (g.version == mesh->version()) return g;
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
    }
    g.source = mesh;
    g.version = mesh->version();
    g.indexCount = static_cast<GLsizei>(mesh->indices().size());
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    {
        // The mesh keeps its data compact: made whole for the upload only.
        const std::vector<MeshVertex> vertices = mesh->vertices();
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)),
                     vertices.data(), GL_STATIC_DRAW);
        const std::vector<std::uint32_t> indices = mesh->indices().unpacked();
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                     indices.data(), GL_STATIC_DRAW);
    }
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offsetof(MeshVertex, color)));
    return g;
}

namespace {

// Gives the bound texture `tex`'s size and format, its texels from `texels` (nullptr:
// undefined), sampled linearly and clamped at the edges.
void defineTexture(const ui::UiTexture& tex, const void* texels) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Row 0 is the top row and v = 0 samples it: the rows go up as they are.
    if (tex.format == ui::TexelFormat::Alpha) {
        // One byte a texel, read as white of that alpha: the UI shader is the same.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, tex.width, tex.height, 0, GL_RED, GL_UNSIGNED_BYTE,
                     texels);
        const GLint swizzle[] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
        for (int i = 0; i < 4; ++i)
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R + i, swizzle[i]);
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tex.width, tex.height, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, texels);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

GLenum texelFormat(const ui::UiTexture& tex) {
    return tex.format == ui::TexelFormat::Alpha ? GL_RED : GL_RGBA;
}

}  // namespace

GLuint GlBackend::texture(const ui::UiTexture* tex) {
    if (tex && tex->streamed) return streamedTexture(*tex);
    if (!tex || tex->id == 0 || tex->width <= 0 || tex->height <= 0 ||
        tex->pixels.size() < static_cast<std::size_t>(tex->width) *
                                 static_cast<std::size_t>(tex->height) *
                                 static_cast<std::size_t>(ui::bytesPerTexel(tex->format)))
        return m_white;
    GpuTexture& g = m_textures[tex->id];
    int top = 0, bottom = 0;
    if (g.version != tex->version && changedRows(*tex, g, top, bottom)) {
        // A few new glyphs or sprites: only their rows go up.
        const auto bpt = static_cast<std::size_t>(ui::bytesPerTexel(tex->format));
        glBindTexture(GL_TEXTURE_2D, g.id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, top, tex->width, bottom - top, texelFormat(*tex),
                        GL_UNSIGNED_BYTE,
                        tex->pixels.data() + static_cast<std::size_t>(top) * tex->width * bpt);
        g.version = tex->version;
    } else if (g.version != tex->version) {
        if (!g.id) glGenTextures(1, &g.id);
        glBindTexture(GL_TEXTURE_2D, g.id);
        defineTexture(*tex, tex->pixels.data());
        g.version = tex->version;
        g.width = tex->width;
        g.height = tex->height;
    }
    return g.id;
}

// A streamed texture's blocks go up as they come and are freed. One this backend does
// not hold at its current size is made again and cleared (no copy of it exists to upload
// whole); when some of its blocks went up before, its owner is asked for every one.
GLuint GlBackend::streamedTexture(const ui::UiTexture& tex) {
    if (tex.id == 0 || tex.width <= 0 || tex.height <= 0) return m_white;
    GpuTexture& g = m_textures[tex.id];
    if (g.id && g.version == tex.version && tex.blocks.empty()) return g.id;
    if (!g.id || g.width != tex.width || g.height != tex.height) {
        if (!g.id) glGenTextures(1, &g.id);
        glBindTexture(GL_TEXTURE_2D, g.id);
        defineTexture(tex, nullptr);
        // A band at a time, so clearing a tall atlas costs a few rows of memory.
        constexpr int kBand = 32;
        const std::vector<std::uint8_t> zeros(
            static_cast<std::size_t>(tex.width) * kBand * ui::bytesPerTexel(tex.format), 0);
        for (int y = 0; y < tex.height; y += kBand)
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, tex.width, std::min(kBand, tex.height - y),
                            texelFormat(tex), GL_UNSIGNED_BYTE, zeros.data());
        g.width = tex.width;
        g.height = tex.height;
        if (tex.blocksTaken && tex.resend) tex.resend();
    } else {
        glBindTexture(GL_TEXTURE_2D, g.id);
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (const ui::UiTexture::Block& b : tex.blocks)
        glTexSubImage2D(GL_TEXTURE_2D, 0, b.x, b.y, b.width, b.height, texelFormat(tex),
                        GL_UNSIGNED_BYTE, b.texels.data());
    tex.blocks = {};
    tex.blocksTaken = true;
    g.version = tex.version;
    return g.id;
}

void GlBackend::draw(const FramePlan& plan, const Letterbox& box, Vec2 drawableSize,
                     RenderStats& stats) {
    ++m_frames;
    // Meshes nobody holds any more leave the cache now and then.
    if (m_frames % 300 == 0) {
        for (auto it = m_meshes.begin(); it != m_meshes.end();) {
            if (it->second.source.expired()) {
                glDeleteVertexArrays(1, &it->second.vao);
                glDeleteBuffers(1, &it->second.vbo);
                glDeleteBuffers(1, &it->second.ibo);
                it = m_meshes.erase(it);
            } else {
                ++it;
            }
        }
    }

    // The camera passes draw into the window, or into the scene target with the
    // reference screen letterboxed the same way at the target's size.
    const bool scaled = !plan.passes.empty() && bindSceneTarget(drawableSize);
    if (!scaled) glBindFramebuffer(GL_FRAMEBUFFER, 0);
    const Vec2 windowSize = drawableSize;
    const Letterbox windowBox = box;
    const Vec2 sceneSize =
        scaled ? Vec2(static_cast<float>(m_target.width()), static_cast<float>(m_target.height()))
               : drawableSize;
    const Letterbox sceneBox = scaled ? Letterbox::fit(sceneSize) : box;

    // A software renderer clears a whole surface far faster than a part of one (a part
    // is drawn like a quad, at the cost of shading every pixel of it). So the whole
    // surface is cleared once, to the background of the first camera when that camera
    // fills the letterboxed screen (it need not clear again), and only the bars beside
    // the screen, usually none or thin, are cleared as parts.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, static_cast<GLsizei>(sceneSize.x), static_cast<GLsizei>(sceneSize.y));
    const Vec4 kBars(0.04f, 0.04f, 0.07f, 1.0f);
    const PixelRect screen = letterboxPixels(sceneBox);
    const bool firstFills =
        !plan.passes.empty() && passArea(plan.passes.front(), sceneBox).scissor == screen;
    const Vec4 background = firstFills ? plan.passes.front().clearColor : kBars;
    glClearColor(background.r, background.g, background.b, 1.0f);
    glDepthMask(GL_TRUE);
    // The window's depth holds earlier frames' slices only when the last frame drew
    // into the window at this size; anything else starts the slices again.
    const bool keepsDepth = m_depthSlices > 1 && !scaled && sceneSize == m_depthSize;
    m_depthSlice = keepsDepth ? (m_depthSlice + 1) % m_depthSlices : 0;
    m_depthSize = scaled ? Vec2(-1.0f) : sceneSize;
    const double slice = 1.0 / m_depthSlices;
    glDepthRange(1.0 - (m_depthSlice + 1) * slice, 1.0 - m_depthSlice * slice);
    glClear(GL_COLOR_BUFFER_BIT | (m_depthSlice == 0 ? GL_DEPTH_BUFFER_BIT : 0));
    if (firstFills) {
        const GLint w = static_cast<GLint>(sceneSize.x), h = static_cast<GLint>(sceneSize.y);
        const PixelRect bars[] = {{0, 0, screen.x0, h},
                                  {screen.x1, 0, w, h},
                                  {screen.x0, 0, screen.x1, screen.y0},
                                  {screen.x0, screen.y1, screen.x1, h}};
        glEnable(GL_SCISSOR_TEST);
        glClearColor(kBars.r, kBars.g, kBars.b, 1.0f);
        for (const PixelRect& bar : bars)
            if (!bar.empty()) {
                scissorTo(bar);
                glClear(GL_COLOR_BUFFER_BIT);
            }
        glDisable(GL_SCISSOR_TEST);
    }

    // One upload of every instance this frame: meshes first, then the shadow discs.
    const std::size_t instanceCount = plan.instances.size() + plan.shadows.size();
    if (instanceCount > 0) {
        glBindBuffer(GL_ARRAY_BUFFER, m_instanceBuffer);
        const std::size_t bytes = instanceCount * sizeof(MeshInstance);
        if (instanceCount > m_instanceCapacity) {
            m_instanceCapacity = instanceCount * 2;
            glBufferData(GL_ARRAY_BUFFER,
                         static_cast<GLsizeiptr>(m_instanceCapacity * sizeof(MeshInstance)),
                         nullptr, GL_STREAM_DRAW);
        } else {
            glBufferData(GL_ARRAY_BUFFER,
                         static_cast<GLsizeiptr>(m_instanceCapacity * sizeof(MeshInstance)),
                         nullptr, GL_STREAM_DRAW);  // orphan last frame's copy
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0,
                        static_cast<GLsizeiptr>(plan.instances.size() * sizeof(MeshInstance)),
                        plan.instances.data());
        glBufferSubData(
            GL_ARRAY_BUFFER, static_cast<GLintptr>(plan.instances.size() * sizeof(MeshInstance)),
            static_cast<GLsizeiptr>(bytes - plan.instances.size() * sizeof(MeshInstance)),
            plan.shadows.data());
    }
    if (!plan.particles.empty()) {
        glBindBuffer(GL_ARRAY_BUFFER, m_particleBuffer);
        if (plan.particles.size() > m_particleCapacity)
            m_particleCapacity = plan.particles.size() * 2;
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(m_particleCapacity * sizeof(BillboardInstance)),
                     nullptr, GL_STREAM_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0,
                        static_cast<GLsizeiptr>(plan.particles.size() * sizeof(BillboardInstance)),
                        plan.particles.data());
    }

    for (std::size_t i = 0; i < plan.passes.size(); ++i)
        drawPass(plan, plan.passes[i], sceneBox, /*cleared=*/i == 0 && firstFills, stats);
    if (scaled) stretchSceneTarget(windowSize, stats);
    if (!m_skip.overlay) drawOverlay(plan, windowBox, stats);

    glBindVertexArray(0);
    glDisable(GL_SCISSOR_TEST);
    glDepthRange(0.0, 1.0);
    glViewport(0, 0, static_cast<GLsizei>(windowSize.x), static_cast<GLsizei>(windowSize.y));
}

bool GlBackend::bindSceneTarget(Vec2 drawableSize) {
    if (m_sceneScale < 1.0f) {
        const int w = std::max(1, static_cast<int>(std::lround(drawableSize.x * m_sceneScale)));
        const int h = std::max(1, static_cast<int>(std::lround(drawableSize.y * m_sceneScale)));
        if (m_target.bind(w, h, m_windowSamples)) return true;
    }
    return false;
}

void GlBackend::stretchSceneTarget(Vec2 drawableSize, RenderStats& stats) {
    const GLuint picture = m_target.resolve();
    // The target's letterbox is the window's scaled down, bars and all: the whole
    // picture covers the whole window, which therefore needs no clearing of its own
    // (nothing after this reads the window's depth).
    glViewport(0, 0, static_cast<GLsizei>(drawableSize.x), static_cast<GLsizei>(drawableSize.y));
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glUseProgram(m_upscale.id);
    glUniform1i(m_upscale.at("uScene"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, picture);
    glBindVertexArray(m_emptyVao);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    ++stats.drawCalls;
    stats.triangles += 2;
}

void GlBackend::drawBatches(Program& program, const FramePlan& plan,
                            const std::vector<MeshBatch>& batches, const CameraPass& pass,
                            const Mat4& viewProjection, RenderStats& stats) {
    if (batches.empty()) return;
    glUseProgram(program.id);
    glUniformMatrix4fv(program.at("uViewProjection"), 1, GL_FALSE, &viewProjection[0][0]);
    glUniform4fv(program.at("uFogPlane"), 1, &pass.fogPlane[0]);
    glUniform3fv(program.at("uLightDirection"), 1, &plan.lightDirection[0]);
    glUniform3fv(program.at("uLightColor"), 1, &plan.lightColor[0]);
    glUniform3fv(program.at("uAmbient"), 1, &plan.settings.ambientColor[0]);
    glUniform3fv(program.at("uFogColor"), 1, &plan.settings.fogColor[0]);
    glUniform1f(program.at("uFogStrength"), plan.settings.fog ? kFogStrength : 0.0f);
    glUniform1f(program.at("uGroundTop"), pass.groundTop);
    for (const MeshBatch& b : batches) {
        GpuMesh& g = upload(b.mesh);
        glUniform1f(program.at("uLit"), b.shader->program() == ShaderProgram::Toon ? 1.0f : 0.0f);
        if (b.shader->blend() == BlendMode::Additive)
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        else
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glBindVertexArray(g.vao);
        pointInstanceAttributes(m_instanceBuffer, b.firstInstance);
        glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(b.instanceCount));
        ++stats.drawCalls;
        stats.triangles += static_cast<std::int64_t>(g.indexCount / 3) * b.instanceCount;
    }
}

void GlBackend::drawPass(const FramePlan& plan, const CameraPass& pass, const Letterbox& box,
                         bool cleared, RenderStats& stats) {
    const float s = box.scale();
    const PassArea area = passArea(pass, box);
    glViewport(area.vx, area.vy, area.vw, area.vh);
    glEnable(GL_SCISSOR_TEST);
    scissorTo(area.scissor);
    if (!cleared) {
        glClearColor(pass.clearColor.r, pass.clearColor.g, pass.clearColor.b, 1.0f);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    // Rows wholly under an opaque strip of the overlay (the ad banner) are not drawn:
    // the overlay paints over them anyway. They are still cleared with the rest (see
    // draw()): clearing a part of a surface costs a software renderer more than this saves.
    const GLint covered = static_cast<GLint>(std::floor(box.y + plan.overlayCoversBottom * s));
    if (covered > area.scissor.y0) {
        PixelRect above = area.scissor;
        above.y0 = covered;
        scissorTo(above);
    }

    const Mat4 viewProjection = pass.projection * pass.view;
    // Fronts run counter-clockwise on screen (see Mesh.h).
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);

    // The ground layer, painted bottom up with neither the depth test nor depth writes:
    // the rasteriser then fills most of the screen with no depth work at all. What comes
    // after it is tested against a depth buffer that holds none of the ground, so it is
    // cut off below the ground's top; where clip distances are missing the layer keeps
    // the depth test instead.
    glDisable(GL_BLEND);
    if (!pass.ground.empty() && !m_skip.ground) {
        if (m_cutsBelowGround) {
            glDisable(GL_DEPTH_TEST);
            glDepthMask(GL_FALSE);
        }
        drawBatches(m_ground, plan, pass.ground, pass, viewProjection, stats);
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
    }
    const bool cut = m_cutsBelowGround && !pass.ground.empty();
    if (cut) glEnable(GL_CLIP_DISTANCE0);

    // Opaque meshes.
    if (!m_skip.opaque) drawBatches(m_toon, plan, pass.opaque, pass, viewProjection, stats);

    // Blob shadows: soft discs on the ground, blended, not writing depth.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    if (pass.shadowCount > 0 && !m_skip.shadows) {
        GpuMesh& disc = upload(m_shadowDisc);
        glDisable(GL_CULL_FACE);
        glUseProgram(m_shadow.id);
        glUniformMatrix4fv(m_shadow.at("uViewProjection"), 1, GL_FALSE, &viewProjection[0][0]);
        glUniform1f(m_shadow.at("uGroundTop"), pass.groundTop);
        glBindVertexArray(disc.vao);
        pointInstanceAttributes(m_instanceBuffer, plan.instances.size() + pass.firstShadow);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(-1.0f, -4.0f);
        glDrawElementsInstanced(GL_TRIANGLES, disc.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(pass.shadowCount));
        glDisable(GL_POLYGON_OFFSET_FILL);
        glEnable(GL_CULL_FACE);
        ++stats.drawCalls;
        stats.triangles += kDiscTriangles * static_cast<std::int64_t>(pass.shadowCount);
    }

    // Faded meshes, back to front.
    if (!m_skip.faded) drawBatches(m_toon, plan, pass.transparent, pass, viewProjection, stats);

    // Particles: camera-facing billboards.
    if (pass.particleCount > 0 && !m_skip.particles) {
        glDisable(GL_CULL_FACE);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(m_particle.id);
        glUniformMatrix4fv(m_particle.at("uViewProjection"), 1, GL_FALSE, &viewProjection[0][0]);
        const Vec3 right(pass.view[0][0], pass.view[1][0], pass.view[2][0]);
        const Vec3 up(pass.view[0][1], pass.view[1][1], pass.view[2][1]);
        glUniform3fv(m_particle.at("uCameraRight"), 1, &right[0]);
        glUniform3fv(m_particle.at("uCameraUp"), 1, &up[0]);
        glUniform1f(m_particle.at("uGroundTop"), pass.groundTop);
        glBindVertexArray(m_particleVao);
        glBindBuffer(GL_ARRAY_BUFFER, m_particleBuffer);
        for (GLuint loc = 1; loc <= 2; ++loc)
            glVertexAttribPointer(
                loc, 4, GL_FLOAT, GL_FALSE, sizeof(BillboardInstance),
                reinterpret_cast<const void*>(pass.firstParticle * sizeof(BillboardInstance) +
                                              (loc - 1) * sizeof(Vec4)));
        glDrawArraysInstanced(GL_TRIANGLE_FAN, 0, kDiscSides,
                              static_cast<GLsizei>(pass.particleCount));
        ++stats.drawCalls;
        stats.triangles += kDiscTriangles * static_cast<std::int64_t>(pass.particleCount);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    if (cut) glDisable(GL_CLIP_DISTANCE0);
}

// The drawable pixels an overlay fill covers, when each of its edges lies on a pixel
// edge: its two triangles then cover exactly those pixels (every sample of them, with
// multisampling too), which a scissored clear fills alike. Otherwise none.
std::optional<PixelRect> fillPixels(const OverlayBatch& b, const Letterbox& box) {
    const float s = box.scale();
    const float edges[4] = {box.x + b.fillMin.x * s, box.y + b.fillMin.y * s,
                            box.x + b.fillMax.x * s, box.y + b.fillMax.y * s};
    GLint pixels[4];
    for (int i = 0; i < 4; ++i) {
        const float rounded = std::round(edges[i]);
        if (std::abs(edges[i] - rounded) > 1e-3f) return std::nullopt;
        pixels[i] = static_cast<GLint>(rounded);
    }
    return PixelRect{pixels[0], pixels[1], pixels[2], pixels[3]};
}

void GlBackend::drawOverlay(const FramePlan& plan, const Letterbox& box, RenderStats& stats) {
    if (!plan.overlay || plan.overlayBatches.empty()) return;
    const ui::UiDrawList& list = *plan.overlay;
    glViewport(static_cast<GLint>(box.x), static_cast<GLint>(box.y),
               static_cast<GLsizei>(box.width + 0.5f), static_cast<GLsizei>(box.height + 0.5f));
    glEnable(GL_SCISSOR_TEST);
    glScissor(static_cast<GLint>(box.x), static_cast<GLint>(box.y),
              static_cast<GLsizei>(box.width + 0.5f), static_cast<GLsizei>(box.height + 0.5f));
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(m_ui.id);
    glUniform1i(m_ui.at("uTexture"), 0);
    glActiveTexture(GL_TEXTURE0);
    GLuint program = m_ui.id;
    glBindVertexArray(m_uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_uiVbo);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(list.vertices.size() * sizeof(ui::UiVertex)),
                 list.vertices.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(list.indices.size() * sizeof(std::uint32_t)),
                 list.indices.data(), GL_STREAM_DRAW);
    const PixelRect window = letterboxPixels(box);
    for (const OverlayBatch& b : plan.overlayBatches) {
        if (b.firstIndex + b.indexCount > list.indices.size()) continue;  // a damaged list
        if (b.fill) {
            if (const auto area = fillPixels(b, box)) {
                // A scissored clear: no shading, no blending, the same pixels.
                const PixelRect r = area->inside(window);
                if (!r.empty()) {
                    scissorTo(r);
                    const auto channel = [&](int shift) {
                        return static_cast<float>((b.fillRgba >> shift) & 0xFFu) / 255.0f;
                    };
                    glClearColor(channel(0), channel(8), channel(16), 1.0f);
                    glClear(GL_COLOR_BUFFER_BIT);
                    scissorTo(window);
                    ++stats.drawCalls;
                }
                continue;
            }
        }
        const GLuint tex = texture(b.texture);
        const GLuint wanted = tex == m_white ? m_uiPlain.id : m_ui.id;
        if (wanted != program) glUseProgram(program = wanted);
        if (tex != m_white) glBindTexture(GL_TEXTURE_2D, tex);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(b.firstIndex * sizeof(std::uint32_t)));
        ++stats.drawCalls;
        stats.triangles += b.indexCount / 3;
    }
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

}  // namespace

std::unique_ptr<RenderBackend> createGlBackend(bool gles, bool software) {
    auto backend = std::make_unique<GlBackend>();
    if (!backend->init(gles, software)) return nullptr;
    return backend;
}

}  // namespace engine
