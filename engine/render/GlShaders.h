#pragma once
// The GLSL sources of the GL backend's programs (engine/render/GlShaders.cpp). Private
// to engine/render.

namespace engine::glsl {

extern const char* const kMeshInstanceInputs;
extern const char* const kMeshVertex;
extern const char* const kToonFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
extern const char* const kUiVertex;
extern const char* const kUiPlainFragment;
extern const char* const kUiFragment;
extern const char* const kUpscaleVertex;
extern const char* const kUpscaleFragment;

}  // namespace engine::glsl
