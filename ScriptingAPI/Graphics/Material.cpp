#include "ScriptingAPI/Graphics/Material.h"

#include "Kits/Lintra/LintraCast.h"
#include "ScriptingAPI/Core/InternalCallBinding.h"
#include "ScriptingAPI/Graphics/Shader.h"
#include "ScriptingAPI/Graphics/Texture2D.h"

namespace KestoEngine
{
// clang-format off
LINTRA_CLASS(Material, "KestoEngine.dll", "KestoEngine", "Material", Object, lintra::kClassPublic)
    LINTRA_CTOR_OVERLOAD(ctor, void (Self::*)(lintra::String*))
    LINTRA_CTOR_OVERLOAD(ctor, void (Self::*)(Shader*))
    LINTRA_CTOR_OVERLOAD(ctor, void (Self::*)(Material*))
    LINTRA_METHOD(get_shader, lintra::kMethodPublic)
    LINTRA_METHOD(set_shader, lintra::kMethodPublic)
    LINTRA_METHOD(get_color, lintra::kMethodPublic)
    LINTRA_METHOD(set_color, lintra::kMethodPublic)
    LINTRA_METHOD(get_mainTexture, lintra::kMethodPublic)
    LINTRA_METHOD(set_mainTexture, lintra::kMethodPublic)
    LINTRA_METHOD(set_mainTextureOffset, lintra::kMethodPublic)
    LINTRA_METHOD(set_mainTextureScale, lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(GetColor, Color (Self::*)(int32_t), lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(GetColor, Color (Self::*)(lintra::String*), lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(SetColor, void (Self::*)(int32_t, Color), lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(SetColor, void (Self::*)(lintra::String*, Color), lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(GetTexture, Texture* (Self::*)(int32_t), lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(GetTexture, Texture* (Self::*)(lintra::String*), lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(SetTexture, void (Self::*)(int32_t, Texture*), lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(SetTexture, void (Self::*)(lintra::String*, Texture*), lintra::kMethodPublic)
    LINTRA_METHOD(SetTextureOffset, lintra::kMethodPublic)
    LINTRA_METHOD(SetTextureScale, lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(SetFloat, void (Self::*)(int32_t, float), lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(SetFloat, void (Self::*)(lintra::String*, float), lintra::kMethodPublic)
    LINTRA_METHOD(SetInt, lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(HasProperty, bool (Self::*)(int32_t), lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(HasProperty, bool (Self::*)(lintra::String*), lintra::kMethodPublic)
    LINTRA_METHOD(set_renderQueue, lintra::kMethodPublic)
    LINTRA_METHOD(SetPass, lintra::kMethodPublic)
    LINTRA_METHOD(Internal_CreateWithString, lintra::kMethodPrivate)
    LINTRA_METHOD(Internal_CreateWithShader, lintra::kMethodPrivate)
    LINTRA_METHOD(Internal_CreateWithMaterial, lintra::kMethodPrivate)
    LINTRA_METHOD(INTERNAL_CALL_SetColor, lintra::kMethodPrivate)
    LINTRA_METHOD(INTERNAL_CALL_SetTextureOffset, lintra::kMethodPrivate)
    LINTRA_METHOD(INTERNAL_CALL_SetTextureScale, lintra::kMethodPrivate)
LINTRA_END()
// clang-format on

namespace
{
// Made once, as the managed runtime keeps a literal: scripts read and write a material's colour
// every frame, and each use would otherwise leave a new text behind.
lintra::String* ColorPropertyName()
{
    static lintra::String* const s_Name = lintra::NewStringUTF8("_Color");
    return s_Name;
}

lintra::String* MainTexturePropertyName()
{
    static lintra::String* const s_Name = lintra::NewStringUTF8("_MainTex");
    return s_Name;
}
} // namespace

void LinkMaterialClasses()
{
}

void Material::ctor(lintra::String* contents)
{
    Object::ctor();
    Internal_CreateWithString(this, contents);
}

void Material::ctor(Shader* shader)
{
    Object::ctor();
    Internal_CreateWithShader(this, shader);
}

void Material::ctor(Material* source)
{
    Object::ctor();
    Internal_CreateWithMaterial(this, source);
}

void Material::Internal_CreateWithString(Material* mono, lintra::String* contents)
{
    static void (*s_Function)(Material*, lintra::String*) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.Material::Internal_CreateWithString(KestoEngine.Material,System.String)")(
        mono, contents);
}

void Material::Internal_CreateWithShader(Material* mono, Shader* shader)
{
    static void (*s_Function)(Material*, Shader*) = nullptr;
    BindInternalCall(s_Function,
                     "KestoEngine.Material::Internal_CreateWithShader(KestoEngine.Material,KestoEngine.Shader)")(
        mono, shader);
}

void Material::Internal_CreateWithMaterial(Material* mono, Material* source)
{
    static void (*s_Function)(Material*, Material*) = nullptr;
    BindInternalCall(s_Function,
                     "KestoEngine.Material::Internal_CreateWithMaterial(KestoEngine.Material,KestoEngine.Material)")(
        mono, source);
}

Shader* Material::get_shader()
{
    static Shader* (*s_Function)(Material*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Material::get_shader()")(this);
}

void Material::set_shader(Shader* value)
{
    static void (*s_Function)(Material*, Shader*) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.Material::set_shader(KestoEngine.Shader)")(this, value);
}

Color Material::get_color()
{
    return GetColor(ColorPropertyName());
}

void Material::set_color(Color value)
{
    SetColor(ColorPropertyName(), value);
}

Texture* Material::get_mainTexture()
{
    return GetTexture(MainTexturePropertyName());
}

void Material::set_mainTexture(Texture* value)
{
    SetTexture(MainTexturePropertyName(), value);
}

void Material::set_mainTextureOffset(Vector2 value)
{
    INTERNAL_CALL_SetTextureOffset(this, MainTexturePropertyName(), value);
}

void Material::set_mainTextureScale(Vector2 value)
{
    INTERNAL_CALL_SetTextureScale(this, MainTexturePropertyName(), value);
}

Color Material::GetColor(int32_t nameID)
{
    static Color (*s_Function)(Material*, int32_t) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Material::GetColor(System.Int32)")(this, nameID);
}

Color Material::GetColor(lintra::String* propertyName)
{
    return GetColor(Shader::PropertyToID(propertyName));
}

void Material::SetColor(int32_t nameID, Color color)
{
    INTERNAL_CALL_SetColor(this, nameID, color);
}

void Material::SetColor(lintra::String* propertyName, Color color)
{
    INTERNAL_CALL_SetColor(this, Shader::PropertyToID(propertyName), color);
}

void Material::INTERNAL_CALL_SetColor(Material* self, int32_t nameID, Color& color)
{
    static void (*s_Function)(Material*, int32_t, Color*) = nullptr;
    BindInternalCall(
        s_Function,
        "KestoEngine.Material::INTERNAL_CALL_SetColor(KestoEngine.Material,System.Int32,KestoEngine.Color&)")(
        self, nameID, &color);
}

Texture* Material::GetTexture(int32_t nameID)
{
    static Texture* (*s_Function)(Material*, int32_t) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Material::GetTexture(System.Int32)")(this, nameID);
}

Texture* Material::GetTexture(lintra::String* propertyName)
{
    return GetTexture(Shader::PropertyToID(propertyName));
}

void Material::SetTexture(int32_t nameID, Texture* texture)
{
    static void (*s_Function)(Material*, int32_t, Texture*) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.Material::SetTexture(System.Int32,KestoEngine.Texture)")(this, nameID,
                                                                                                        texture);
}

void Material::SetTexture(lintra::String* propertyName, Texture* texture)
{
    SetTexture(Shader::PropertyToID(propertyName), texture);
}

void Material::SetTextureOffset(lintra::String* propertyName, Vector2 offset)
{
    INTERNAL_CALL_SetTextureOffset(this, propertyName, offset);
}

void Material::SetTextureScale(lintra::String* propertyName, Vector2 scale)
{
    INTERNAL_CALL_SetTextureScale(this, propertyName, scale);
}

void Material::INTERNAL_CALL_SetTextureOffset(Material* self, lintra::String* propertyName, Vector2& offset)
{
    static void (*s_Function)(Material*, lintra::String*, Vector2*) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.Material::INTERNAL_CALL_SetTextureOffset(KestoEngine.Material,System."
                                 "String,KestoEngine.Vector2&)")(self, propertyName, &offset);
}

void Material::INTERNAL_CALL_SetTextureScale(Material* self, lintra::String* propertyName, Vector2& scale)
{
    static void (*s_Function)(Material*, lintra::String*, Vector2*) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.Material::INTERNAL_CALL_SetTextureScale(KestoEngine.Material,System."
                                 "String,KestoEngine.Vector2&)")(self, propertyName, &scale);
}

void Material::SetFloat(int32_t nameID, float value)
{
    static void (*s_Function)(Material*, int32_t, float) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.Material::SetFloat(System.Int32,System.Single)")(this, nameID, value);
}

void Material::SetFloat(lintra::String* propertyName, float value)
{
    SetFloat(Shader::PropertyToID(propertyName), value);
}

void Material::SetInt(lintra::String* propertyName, int32_t value)
{
    SetFloat(propertyName, static_cast<float>(value));
}

bool Material::HasProperty(int32_t nameID)
{
    static int32_t (*s_Function)(Material*, int32_t) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Material::HasProperty(System.Int32)")(this, nameID) != 0;
}

bool Material::HasProperty(lintra::String* propertyName)
{
    return HasProperty(Shader::PropertyToID(propertyName));
}

void Material::set_renderQueue(int32_t value)
{
    static void (*s_Function)(Material*, int32_t) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.Material::set_renderQueue(System.Int32)")(this, value);
}

bool Material::SetPass(int32_t pass)
{
    static int32_t (*s_Function)(Material*, int32_t) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Material::SetPass(System.Int32)")(lintra::NotNull(this), pass) != 0;
}
} // namespace KestoEngine
