#pragma once
// Shaders by name. Game code asks for a shader by the name the content uses and puts
// it in a material; the GL backend keeps one compiled program per program kind.
//
// Built in:
//   "Toon"                               banded lighting, opaque (the normal look)
//   "Legacy Shaders/Transparent/Diffuse" lit like Toon, alpha blended by the
//                                        material colour's alpha (fading buildings)
//   "Unlit/Color"                        flat colour, opaque
//   "Particles/Alpha Blended"            soft round billboards
//   "Toon/Ground"                        banded like Toon, opaque, the ground layer:
//                                        flat ground under everything (see groundLayer())

#include <string>
#include <string_view>

namespace engine {

enum class ShaderProgram { Toon, Unlit };
enum class BlendMode { Opaque, Alpha, Additive };

class Shader {
public:
    // Null (with one warning per name) when no shader has that name.
    static const Shader* find(std::string_view name);
    // The shader materials use when none is set.
    static const Shader* standard();
    // Adds or replaces a named shader made of a built-in program and a blend mode.
    static const Shader* add(std::string name, ShaderProgram program, BlendMode blend,
                             bool groundLayer = false);

    const std::string& name() const { return m_name; }
    ShaderProgram program() const { return m_program; }
    BlendMode blend() const { return m_blend; }
    bool transparent() const { return m_blend != BlendMode::Opaque; }
    // The ground layer is drawn first in a camera's pass and without the depth test, so
    // a software rasteriser fills the ground, most of the screen, at its cheapest. Its
    // meshes must therefore be flat ground laid from the bottom up: renderers in the
    // order they were shown, each mesh's faces in their order, a later face drawn over
    // an earlier one. Each face is drawn in one colour, its last vertex's (a flat face
    // under one light is lit the same all over). Everything else in the pass is cut off
    // below the layer's top, so nothing that sinks, falls or rises through the ground
    // shows through it.
    bool groundLayer() const { return m_ground; }

    Shader(std::string name, ShaderProgram program, BlendMode blend, bool groundLayer = false)
        : m_name(std::move(name)),
          m_program(program),
          m_blend(blend),
          m_ground(groundLayer && blend == BlendMode::Opaque) {}

private:
    std::string m_name;
    ShaderProgram m_program;
    BlendMode m_blend;
    bool m_ground;
};

}  // namespace engine
