#pragma once
// What one frame will draw, worked out without GL: per camera, the visible mesh
// renderers grouped into instanced batches (one draw call per mesh + shader pair, the
// colour per instance), transparent ones sorted back to front, the blob shadows and
// the particles as one instanced draw each, then the UI overlay. The GL backend only
// uploads and issues what the plan says, so draw-call counts are testable headless.

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"
#include "engine/render/PoseHistory.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

class World;
class Camera;
class Shader;

struct RenderStats {
    int drawCalls = 0;
    std::int64_t triangles = 0;
    int instances = 0;  // mesh instances drawn
    int particles = 0;
    int shadows = 0;
    int culled = 0;  // mesh renderers outside every camera's view
};

struct MeshInstance {
    Mat4 model{1.0f};
    Vec4 color{1.0f};
};

// Blob shadows and particles are soft discs of radius 1 in their own space, drawn on a
// polygon of this many sides round the disc rather than on a square: everything
// outside the disc is transparent, and the square's corners are a fifth of its area
// that a software rasteriser would shade and blend for nothing.
inline constexpr int kDiscSides = 12;
inline constexpr int kDiscTriangles = kDiscSides - 2;

struct BillboardInstance {
    Vec4 positionSize{0.0f};  // world position, world size
    Vec4 color{1.0f};
};

struct MeshBatch {
    MeshPtr mesh;
    const Shader* shader = nullptr;
    std::uint32_t firstInstance = 0;  // into FramePlan::instances
    std::uint32_t instanceCount = 0;
};

struct CameraPass {
    Mat4 view{1.0f};
    Mat4 projection{1.0f};
    Vec3 cameraPosition{0.0f};
    Vec4 fogPlane{0.0f};   // fogPlane() of this camera's view and the frame's fog
    Vec4 pixelRect{0.0f};  // reference-screen pixels
    Vec4 clearColor{0.0f};
    // The ground layer (see Shader::groundLayer()), in the order its renderers were
    // shown, and its top: every other mesh, shadow and particle is cut off below it
    // (lowest(): no ground layer, nothing is cut).
    std::vector<MeshBatch> ground;
    float groundTop = std::numeric_limits<float>::lowest();
    std::vector<MeshBatch> opaque;
    std::vector<MeshBatch> transparent;                  // back to front
    std::uint32_t firstShadow = 0, shadowCount = 0;      // into FramePlan::shadows
    std::uint32_t firstParticle = 0, particleCount = 0;  // into FramePlan::particles
};

// A run of overlay commands drawn with one call (same texture, contiguous indices).
// A fill is one opaque plain-colour rectangle (its two triangles), from fillMin to
// fillMax in reference-screen pixels: where its edges fall on pixel edges, filling it
// without shading or blending gives the very pixels its triangles would.
struct OverlayBatch {
    const ui::UiTexture* texture = nullptr;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    bool fill = false;
    Vec2 fillMin{0.0f}, fillMax{0.0f};
    std::uint32_t fillRgba = 0;  // 0xAABBGGRR, alpha 0xFF
};

struct FramePlan {
    std::vector<MeshInstance> instances;
    std::vector<MeshInstance> shadows;  // model places a unit disc; colour alpha = darkness
    std::vector<BillboardInstance> particles;
    std::vector<CameraPass> passes;  // in camera depth order
    const ui::UiDrawList* overlay = nullptr;
    std::vector<OverlayBatch> overlayBatches;
    // How far up from the bottom edge the overlay hides the screen completely (a
    // full-width opaque strip, such as an ad banner), in reference-screen pixels: the
    // camera passes need not draw under it.
    float overlayCoversBottom = 0.0f;
    RenderSettings settings;
    Vec3 lightDirection{0.0f, -1.0f, 0.0f};
    Vec3 lightColor{1.0f};
    RenderStats stats;  // what drawing the plan costs (without the immediate-mode GUI)

    void clear();
};

// The fog's plane for a camera's view: dot(world, xyz) + w is 0 at `fogStart` along the
// camera's view, 1 at `fogEnd`, and linear in between (and beyond).
Vec4 fogPlane(const Mat4& view, float fogStart, float fogEnd);

// Whether the six indices of `list` from `first` draw an opaque (alpha 0xFF at every
// corner), axis-aligned rectangle as its two triangles, and its corners if so.
bool opaqueRect(const ui::UiDrawList& list, std::uint32_t first, Vec2& lo, Vec2& hi);

// The height of the tallest untextured, opaque, axis-aligned quad in `list` that spans
// the reference screen's full width from its bottom edge; 0 if there is none.
float opaqueBottomStrip(const ui::UiDrawList& list);

// Fills `plan` from the shown render components of `world`, each mesh and camera drawn
// at its pose blended back toward the kept one (`poses`; none: as they are).
void buildFramePlan(const World& world, const ui::UiDrawList* overlay, FramePlan& plan,
                    const PoseBlend& poses = {});

}  // namespace engine
