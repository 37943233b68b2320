#include "Runtime/UI/DefaultCanvasMaterials.h"

#include "Runtime/Objects/Object.h"
#include "Runtime/Shaders/Assets/Material.h"
#include "Runtime/Shaders/Assets/ScriptMapper.h"
#include "Runtime/Shaders/Assets/Shader.h"

namespace
{
// Hidden and not saved.
constexpr int32_t kHideAndDontSave = 13;

// Kept by instance ID, so that a material destroyed from outside is made again rather than
// handed out dangling.
Material* MakeOnce(int32_t& instanceID, const char* shaderName, const char* materialName)
{
    if (auto* existing = static_cast<Material*>(DereferenceInstanceID(instanceID)))
        return existing;
    Material* material = Material::CreateWithShader(FindShaderByName(shaderName), kHideAndDontSave);
    if (material == nullptr)
        return nullptr;
    material->SetName(materialName);
    instanceID = material->GetInstanceID();
    return material;
}
} // namespace

Material* GetDefaultCanvasMaterial()
{
    static int32_t s_InstanceID = 0;
    return MakeOnce(s_InstanceID, "UI/Default", "Default UI Material");
}

Material* GetDefaultCanvasTextMaterial()
{
    static int32_t s_InstanceID = 0;
    return MakeOnce(s_InstanceID, "UI/Default Font", "Default Text Material");
}
