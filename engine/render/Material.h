#pragma once
// How a surface looks: a shader (by name, see Shader.h) and a colour. Materials are
// shared between renderers until one asks for its own copy (MeshRenderer::material()),
// so fading one building never fades its neighbours.

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/render/Shader.h"

namespace engine {

class Material {
public:
    explicit Material(Vec4 color = Vec4(1.0f), const Shader* shader = nullptr);
    // Looks the shader up by name; an unknown name keeps the standard shader.
    Material(Vec4 color, std::string_view shaderName);

    const Shader& shader() const { return *m_shader; }
    void setShader(const Shader* shader) { m_shader = shader ? shader : Shader::standard(); }
    // False (and the shader unchanged) when no shader has that name.
    bool setShader(std::string_view name);

    // Linear RGBA; alpha matters only to blended shaders.
    Vec4 color{1.0f};
    std::string name = "material";

private:
    const Shader* m_shader;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace engine
