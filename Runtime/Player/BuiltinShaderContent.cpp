#include "Runtime/Player/BuiltinShaderContent.h"

#include "Runtime/Player/BuiltinResourceFile.h"
#include "Runtime/Shaders/Assets/BuiltinShaderTexts.h"
#include "Runtime/Shaders/Assets/Material.h"
#include "Runtime/Shaders/Assets/Shader.h"

#include <cstring>

namespace
{
constexpr const char* kSpriteMaterial = "Sprites-Default.mat";
constexpr const char* kSpriteShader = "Sprites-Default.shader";

void FillBuiltinShader(Object& object, const char* name)
{
    if (const std::string* text = FindBuiltinShaderText(name))
        static_cast<Shader&>(object).ParseText(*text);
}

// The rows are filled in local-ID order, so the sprite shader has its text when its material is filled.
void FillBuiltinMaterial(Object& object, const char* name)
{
    if (std::strcmp(name, kSpriteMaterial) != 0)
        return;
    for (Shader* shader : Shader::GetLiveShaders())
        if (shader->GetName() == kSpriteShader)
        {
            auto& material = static_cast<Material&>(object);
            material.SetShader(shader);
            return;
        }
}
} // namespace

void InstallBuiltinShaderContent()
{
    SetBuiltinResourceContent(Shader::kClassID, &FillBuiltinShader);
    SetBuiltinResourceContent(Material::kClassID, &FillBuiltinMaterial);
}
