#include "Runtime/Camera/HiddenMaterial.h"

#include "Runtime/Shaders/Assets/BuiltinShaders.h"
#include "Runtime/Shaders/Assets/Material.h"
#include "Runtime/Shaders/Assets/ScriptMapper.h"
#include "Runtime/Shaders/Assets/Shader.h"

namespace
{
constexpr int32_t kHideAndDontSave = 13;
}

Material* HiddenMaterial::Get()
{
    Material* kept = m_Material;
    if (kept != nullptr && kept->GetShaderIfExists() != nullptr)
        return kept;
    Shader* shader = FindShaderByName(m_ShaderName);
    if (shader == nullptr)
        shader = FindBuiltinShader(m_ShaderFile);
    if (shader == nullptr)
        return nullptr;
    // A material whose shader went away (the built-in resources were unloaded) takes it again.
    if (kept != nullptr)
    {
        kept->SetShader(shader);
        return kept;
    }
    Material* material = Material::CreateWithShader(shader, kHideAndDontSave);
    m_Material = PPtr<Material>(material);
    return material;
}
