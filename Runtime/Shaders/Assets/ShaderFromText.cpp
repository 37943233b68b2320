#include "Runtime/Shaders/Assets/ShaderFromText.h"

#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Shaders/Assets/Material.h"
#include "Runtime/Shaders/Assets/Shader.h"

Shader* CreateShaderFromText(const std::string& text)
{
    Shader* shader = ConstructEngineObject<Shader>(kMemShader, ObjectCreationMode::Default);
    if (shader == nullptr)
        return nullptr;
    AssignNewInstanceID(shader);
    shader->Reset();
    shader->ParseText(text);
    shader->Awaken(AwakeMode::CreatedFromCode);
    return shader;
}

Material* CreateMaterialWithShaderText(const std::string& text, int32_t hideFlags)
{
    Shader* shader = CreateShaderFromText(text);
    return shader != nullptr ? Material::CreateWithShader(shader, hideFlags) : nullptr;
}
