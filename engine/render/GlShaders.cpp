// The GLSL sources of the GL backend's programs, written to compile as OpenGL 3.3 core
// and as GLES 3.0 (the backend puts the "#version" line in front).

#include "engine/render/GlShaders.h"

namespace engine::glsl {

// What every instanced mesh draw reads per instance (a MeshInstance, as
// pointInstanceAttributes() points locations 3 to 7 at it): the model matrix by
// columns and the tint. The mesh vertex shaders below start with it.
const char* const kMeshInstanceInputs = R"(
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iColor;
)";

// The text put in front must define FACE_COLOR and CUT_BELOW_GROUND and include
// kMeshInstanceInputs, or this won't compile. For the normal, a part stretched by 2 along x has a
// squared axis length of 4: the normal's x is divided by 4, then doubled by the model matrix,
// leaving the 1/2 the inverse transpose gives. The 1e-8 floor keeps an axis scaled to zero from
// dividing by zero. uLightDirection points away from the light and must have unit length, as the
// band edges are cosines: 1 gives a band of 0.56, 0.3 gives 0.26, and a face turned away gives 0.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uLit;
uniform vec4 uFogPlane;      // world position -> 0 where the fog starts, 1 where it ends
uniform float uFogStrength;  // 0 with fog off
uniform float uGroundTop;
FACE_COLOR out vec4 vColor;  // lit, before the fog
out float vFog;   // the fog's share, uFogStrength at its end; clamped per pixel
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vec3 color = aColor.rgb * iColor.rgb;
    if (uLit > 0.5) {
        // Rotation times scale: dividing by the squared axis lengths is the inverse
        // transpose, without a per-vertex inverse.
        vec3 invScaleSq = vec3(1.0 / max(dot(iModel0.xyz, iModel0.xyz), 1e-8),
                               1.0 / max(dot(iModel1.xyz, iModel1.xyz), 1e-8),
                               1.0 / max(dot(iModel2.xyz, iModel2.xyz), 1e-8));
        vec3 n = normalize(mat3(model) * (aNormal * invScaleSq));
        // Three flat bands with narrow soft edges: the cartoon look. Worked out per
        // vertex: on a flat face (nearly every face of the city and the cars) every
        // pixel would get the same bands, and on the few rounded parts the band edges
        // only soften a little. A software rasteriser then shades a pixel with one
        // clamp and one mix.
        float ndl = dot(n, -uLightDirection);
        float band = 0.26 * smoothstep(0.02, 0.08, ndl) + 0.3 * smoothstep(0.5, 0.56, ndl);
        // A touch of sky from above keeps the shadowed sides from going grey.
        vec3 ambient = uAmbient * (0.9 + 0.2 * n.y);
        color *= ambient + uLightColor * band;
    }
    vColor = vec4(color, aColor.a * iColor.a);
    // Fog grows with the depth along the camera's view. Depth is linear in the world
    // position, so interpolating it is exact even across the ground's few huge faces
    // (a radial distance would have to be taken per pixel); the clamp is the one part
    // that must wait for the pixel.
    vFog = uFogStrength * (dot(world.xyz, uFogPlane.xyz) + uFogPlane.w);
    CUT_BELOW_GROUND(world.y);
    gl_Position = uViewProjection * world;
}
)";

// FACE_COLOR must carry the same interpolation qualifier here as in kMeshVertex, or the two stages
// may not link. On GLES uFogStrength must also have the same precision in both. With a strength of
// 0.8, a pixel twice as deep into the fog as its end arrives with vFog 1.6, is clamped to 0.8 and
// keeps a fifth of its own colour; a strength of 0 leaves the colour untouched.
const char* const kToonFragment = R"(
FACE_COLOR in vec4 vColor;
in float vFog;
uniform vec3 uFogColor;
uniform float uFogStrength;
out vec4 fragColor;
void main() {
    fragColor = vec4(mix(vColor.rgb, uFogColor, clamp(vFog, 0.0, uFogStrength)), vColor.a);
}
)";

// vLocal is taken before the model matrix, so a disc stretched into an oval still fades out
// exactly at its own rim. Of the instance's tint only the alpha counts, as the shadow's strength.
const char* const kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uViewProjection;
uniform float uGroundTop;
out vec2 vLocal;
flat out float vAlpha;  // one a disc: the rasteriser need not interpolate it
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vLocal = aPosition.xz;
    vAlpha = iColor.a;
    vec4 world = model * vec4(aPosition, 1.0);
    CUT_BELOW_GROUND(world.y);
    gl_Position = uViewProjection * world;
}
)";

// Full strength out to a quarter of the radius, then a smooth fall to nothing at 1: at r = 0.625,
// halfway between, half of vAlpha is left. The length is taken per pixel because it is not linear
// across a triangle. The colour is not multiplied by the alpha.
const char* const kShadowFragment = R"(
in vec2 vLocal;
flat in float vAlpha;
out vec4 fragColor;
void main() {
    float r = length(vLocal);
    float a = vAlpha * (1.0 - smoothstep(0.25, 1.0, r));
    fragColor = vec4(0.08, 0.1, 0.22, a);
}
)";

// The constants 0.55, 1 and 0.003 must stay equal to those in kParticleFragment, or the polygon
// cuts off visible pixels or covers ones that get dropped. For an alpha of 0.006, edge is 0.5, t
// is 0.5 and reach is about 0.777, just past r = 0.775 where the fade leaves 0.003. vCorner is
// shrunk along with the position, so r still measures the full disc and the fade keeps its shape.
// iPositionSize.w is a diameter, hence the half.
const char* const kParticleVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iPositionSize;
layout(location = 2) in vec4 iColor;
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
uniform float uGroundTop;
out vec2 vCorner;
flat out vec4 vColor;  // one a particle: the rasteriser need not interpolate it
void main() {
    // The disc fades out as 1 - smoothstep(0.55, 1, r) times its alpha, and the
    // fragment shader drops what is fainter than 0.003: the polygon need only reach as
    // far as this particle's own alpha shows (a faint puff, most of a big one's life,
    // ends well inside the unit disc), a hair beyond it, and a particle too faint to
    // show at all collapses to nothing. The smoothstep is inverted in closed form.
    float a = iColor.a;
    float edge = clamp(1.0 - 0.003 / max(a, 1e-6), 0.0, 1.0);
    float t = 0.5 - sin(asin(1.0 - 2.0 * edge) / 3.0);
    float reach = a > 0.003 ? min(1.0, 1.002 * (0.55 + 0.45 * t)) : 0.0;
    vec2 corner = aCorner * reach;
    vCorner = corner;
    vColor = iColor;
    vec3 world = iPositionSize.xyz +
                 (uCameraRight * corner.x + uCameraUp * corner.y) * (0.5 * iPositionSize.w);
    CUT_BELOW_GROUND(world.y);
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// The discard limit is the one kParticleVertex solves for when it trims the polygon. Brightness
// falls from 1.15 times the colour at the centre to 0.85 at the rim, which gives the flat disc
// some roundness.
const char* const kParticleFragment = R"(
in vec2 vCorner;
flat in vec4 vColor;
out vec4 fragColor;
void main() {
    float r = length(vCorner);
    float a = vColor.a * (1.0 - smoothstep(0.55, 1.0, r));
    if (a <= 0.003) discard;
    fragColor = vec4(vColor.rgb * (1.15 - 0.3 * r), a);
}
)";

// Positions run from 0 to REFERENCE_SIZE whatever the window's size: 0 lands on -1, the left or
// bottom edge, and the full size on 1, so y grows upwards. kUiPlainFragment simply leaves vUv
// unread.
const char* const kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / REFERENCE_SIZE * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Plain-colour UI (panels, bars, the banner): no texture to sample, which a software
// renderer would otherwise do, filtered, at every pixel.
const char* const kUiPlainFragment = R"(
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor;
}
)";

// The tint scales all four channels, so a texel of alpha 0.5 under a vertex alpha of 0.5 comes out
// at 0.25, and opaque white shows the texture unchanged.
const char* const kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = texture(uTexture, vUv) * vColor;
}
)";

// The scaled-down scene stretched over the window: a quad over the whole viewport,
// made from the vertex index (no vertex buffer), and one filtered read a pixel. The
// plain copy of a texture is a shape a software renderer draws on its fastest path.
const char* const kUpscaleVertex = R"(
out vec2 vUv;
void main() {
    vec2 corner = vec2((gl_VertexID & 1) != 0 ? 1.0 : -1.0, (gl_VertexID & 2) != 0 ? 1.0 : -1.0);
    vUv = corner * 0.5 + 0.5;
    gl_Position = vec4(corner, 0.0, 1.0);
}
)";

// vUv runs from 0 to 1 over the viewport, so the whole of uScene is shown whatever its size; the
// smoothing comes from the texture's own filter setting.
const char* const kUpscaleFragment = R"(
in vec2 vUv;
uniform sampler2D uScene;
out vec4 fragColor;
void main() {
    fragColor = texture(uScene, vUv);
}
)";

}  // namespace engine::glsl
