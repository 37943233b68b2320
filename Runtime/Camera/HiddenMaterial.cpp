#include "Runtime/Camera/HiddenMaterial.h"

#include "Runtime/Shaders/Assets/Material.h"
#include "Runtime/Shaders/Assets/ScriptMapper.h"
#include "Runtime/Shaders/Assets/Shader.h"

namespace
{
constexpr int32_t kHideAndDontSave = 13;
}

Material* HiddenMaterial::Get()
{
    if (Material* material = m_Material)
        return material;
    Shader* shader = FindShaderByName(m_ShaderName);
    if (shader == nullptr)
        return nullptr;
    Material* material = Material::CreateWithShader(shader, kHideAndDontSave);
    m_Material = PPtr<Material>(material);
    return material;
}
