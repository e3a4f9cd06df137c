/*
 * Resolves a material's shader: the constructors turn a null or unknown one into the standard
 * shader, while setShader(name) keeps the current one.
 */
#include "engine/render/Material.h"

namespace engine {

Material::Material(Vec4 c, const Shader* shader)
    : color(c), m_shader(shader ? shader : Shader::standard()) {}

Material::Material(Vec4 c, std::string_view shaderName) : Material(c, Shader::find(shaderName)) {}

bool Material::setShader(std::string_view name) {
    const Shader* s = Shader::find(name);
    if (!s) return false;
    m_shader = s;
    return true;
}

}  // namespace engine
