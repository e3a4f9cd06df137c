#pragma once
// The OpenGL 3.3 core backend (shaders written to compile as GLES 3.0 as well).
// Private to engine/render: made by GameWindow once a GL context is current.

#include <memory>

#include "engine/render/RenderBackend.h"

namespace engine {

// Compiles the programs and makes the shared buffers; nullptr (logged) when the
// context cannot run them. `gles` picks the "#version 300 es" header; `software`: the
// context draws on the CPU (its depth buffer is plain memory, kept from swap to swap).
std::unique_ptr<RenderBackend> createGlBackend(bool gles, bool software);

}  // namespace engine
