#include "Runtime/Bindings/MaterialBindings.h"

#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Bindings/ScriptingObjectTo.h"
#include "Runtime/Objects/ScriptComponentFunctions.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Player/ScriptingStringToPropertyID.h"
#include "Runtime/Gfx/GfxDevice.h"
#include "Runtime/Renderers/DrawMesh.h"
#include "Runtime/Renderers/Mesh.h"
#include "Runtime/Shaders/Assets/Material.h"
#include "Runtime/Shaders/Assets/ScriptMapper.h"
#include "Runtime/Shaders/Assets/Shader.h"
#include "Runtime/Shaders/Assets/ShaderFromText.h"
#include "ScriptingAPI/Math/Color.h"

#include <cstdint>
#include <string>

namespace
{
Material& SelfMaterial(ScriptingObject self)
{
    return *ScriptingObjectToMaterialOrThrow(self);
}

// A material made for a `new Material(...)` takes the wrapper the managed constructor made.
void BindNewMaterial(ScriptingObject self, Material* material)
{
    if (material != nullptr)
        ConnectScriptingWrapper(self, material);
}

void CheckNewMaterialWrapper(ScriptingObject self)
{
    if (self == nullptr)
        RaiseNullReferenceException("%s", "");
}

ScriptingObject Shader_Find(ScriptingString name)
{
    if (ScriptingStringIsNull(name))
        return nullptr;
    return GetOrCreateScriptingWrapper(FindShaderByName(ScriptingStringToUTF8(name)));
}

int32_t Shader_PropertyToID(ScriptingString name)
{
    return ScriptingStringToPropertyID(name);
}

ScriptingObject Material_get_shader(ScriptingObject self)
{
    return GetOrCreateScriptingWrapper(SelfMaterial(self).GetShader());
}

void Material_set_shader(ScriptingObject self, ScriptingObject shader)
{
    SelfMaterial(self).SetShader(ScriptingObjectToShader(shader));
}

void Material_INTERNAL_CALL_SetColor(ScriptingObject self, int32_t nameID, const ColorRGBAf* color)
{
    SelfMaterial(self).SetColor(nameID, *color);
}

KestoEngine::Color Material_GetColor(ScriptingObject self, int32_t nameID)
{
    const ColorRGBAf color = SelfMaterial(self).GetColor(nameID);
    return KestoEngine::Color(color.r, color.g, color.b, color.a);
}

void Material_SetTexture(ScriptingObject self, int32_t nameID, ScriptingObject texture)
{
    SelfMaterial(self).SetTexture(nameID, ScriptingObjectToTexture(texture));
}

ScriptingObject Material_GetTexture(ScriptingObject self, int32_t nameID)
{
    return GetOrCreateScriptingWrapper(SelfMaterial(self).GetTexture(nameID));
}

void Material_INTERNAL_CALL_SetTextureOffset(ScriptingObject self, ScriptingString name, const Vector2f* offset)
{
    Material& material = SelfMaterial(self);
    material.SetTextureOffset(ScriptingStringToPropertyID(name), *offset);
}

void Material_INTERNAL_CALL_SetTextureScale(ScriptingObject self, ScriptingString name, const Vector2f* scale)
{
    Material& material = SelfMaterial(self);
    material.SetTextureScale(ScriptingStringToPropertyID(name), *scale);
}

void Material_SetFloat(ScriptingObject self, int32_t nameID, float value)
{
    SelfMaterial(self).SetFloat(nameID, value);
}

int32_t Material_HasProperty(ScriptingObject self, int32_t nameID)
{
    return SelfMaterial(self).HasProperty(nameID) ? 1 : 0;
}

void Material_set_renderQueue(ScriptingObject self, int32_t queue)
{
    Material& material = SelfMaterial(self);
    if (material.GetCustomRenderQueue() != queue)
        material.SetCustomRenderQueue(queue);
}

// The channels of the pass the last SetPass applied: Graphics.DrawMeshNow draws with them. Null
// until a pass was applied, or after one that failed, so nothing is drawn with stale state.
const ShaderChannelMap* s_CurrentPassChannels = nullptr;

int32_t Material_SetPass(ScriptingObject self, int32_t pass)
{
    Material& material = SelfMaterial(self);
    s_CurrentPassChannels = nullptr;
    if (pass < 0 || pass >= material.GetPassCount())
        return 0;
    s_CurrentPassChannels = material.ApplyPass(pass);
    return s_CurrentPassChannels != nullptr ? 1 : 0;
}

void Graphics_INTERNAL_CALL_DrawMeshNow2(ScriptingObject mesh, const Matrix4x4f* matrix, int32_t subMeshIndex)
{
    Mesh* resolved = ScriptingObjectToMeshOrThrow(mesh);
    if (s_CurrentPassChannels == nullptr || GetCurrentGfxDevice() == nullptr)
        return;
    DrawMeshWithMatrix(*s_CurrentPassChannels, *resolved, *matrix, subMeshIndex, 0);
}

void Material_Internal_CreateWithString(ScriptingObject self, ScriptingString contents)
{
    CheckNewMaterialWrapper(self);
    BindNewMaterial(self, CreateMaterialWithShaderText(ScriptingStringToUTF8OrEmpty(contents)));
}

void Material_Internal_CreateWithShader(ScriptingObject self, ScriptingObject shader)
{
    CheckNewMaterialWrapper(self);
    Shader* resolved = ScriptingObjectToShaderOrThrow(shader);
    BindNewMaterial(self, Material::CreateWithShader(resolved, 0));
}

void Material_Internal_CreateWithMaterial(ScriptingObject self, ScriptingObject source)
{
    CheckNewMaterialWrapper(self);
    const Material& resolved = *ScriptingObjectToMaterialOrThrow(source);
    BindNewMaterial(self, Material::CreateFromMaterial(resolved, 0));
}
} // namespace

void RegisterMaterialBindings()
{
    RegisterInternalCall("KestoEngine.Shader::Find", &Shader_Find);
    RegisterInternalCall("KestoEngine.Shader::PropertyToID", &Shader_PropertyToID);
    RegisterInternalCall("KestoEngine.Material::get_shader", &Material_get_shader);
    RegisterInternalCall("KestoEngine.Material::set_shader", &Material_set_shader);
    RegisterInternalCall("KestoEngine.Material::INTERNAL_CALL_SetColor", &Material_INTERNAL_CALL_SetColor);
    RegisterInternalCall("KestoEngine.Material::GetColor", &Material_GetColor);
    RegisterInternalCall("KestoEngine.Material::SetTexture", &Material_SetTexture);
    RegisterInternalCall("KestoEngine.Material::GetTexture", &Material_GetTexture);
    RegisterInternalCall("KestoEngine.Material::INTERNAL_CALL_SetTextureOffset",
                         &Material_INTERNAL_CALL_SetTextureOffset);
    RegisterInternalCall("KestoEngine.Material::INTERNAL_CALL_SetTextureScale", &Material_INTERNAL_CALL_SetTextureScale);
    RegisterInternalCall("KestoEngine.Material::SetFloat", &Material_SetFloat);
    RegisterInternalCall("KestoEngine.Material::HasProperty", &Material_HasProperty);
    RegisterInternalCall("KestoEngine.Material::set_renderQueue", &Material_set_renderQueue);
    RegisterInternalCall("KestoEngine.Material::SetPass", &Material_SetPass);
    RegisterInternalCall("KestoEngine.Graphics::INTERNAL_CALL_DrawMeshNow2", &Graphics_INTERNAL_CALL_DrawMeshNow2);
    RegisterInternalCall("KestoEngine.Material::Internal_CreateWithString", &Material_Internal_CreateWithString);
    RegisterInternalCall("KestoEngine.Material::Internal_CreateWithShader", &Material_Internal_CreateWithShader);
    RegisterInternalCall("KestoEngine.Material::Internal_CreateWithMaterial", &Material_Internal_CreateWithMaterial);
}
