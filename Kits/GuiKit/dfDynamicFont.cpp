#include "Kits/GuiKit/dfDynamicFont.h"

#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Kits/Lintra/LintraStackTrace.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/InternalCallBinding.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "Kits/Lintra/LintraCast.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Graphics/Shader.h"
#include "ScriptingAPI/Graphics/Texture2D.h"

// clang-format off
LINTRA_STRUCT(dfCharacterInfo, "Assembly-CSharp.dll", "", "dfCharacterInfo", lintra::kClassPublic)
LINTRA_STRUCT_END()
LINTRA_CLASS(dfDynamicFont, "Assembly-CSharp.dll", "", "dfDynamicFont", KestoEngine::MonoBehaviour, lintra::kClassPublic)
    LINTRA_CTOR(ctor)
    LINTRA_METHOD(Internal_FindFont, lintra::kMethodPrivate)
    LINTRA_METHOD(Internal_RequestCharacters, lintra::kMethodPrivate)
    LINTRA_METHOD(Internal_GetGlyph, lintra::kMethodPrivate)
    LINTRA_METHOD(Internal_GetLineHeight, lintra::kMethodPrivate)
    LINTRA_METHOD(Internal_GetAscent, lintra::kMethodPrivate)
    LINTRA_METHOD(Internal_GetTexture, lintra::kMethodPrivate)
    LINTRA_METHOD(Internal_GetTextureRebuildCount, lintra::kMethodPrivate)
LINTRA_END()
// clang-format on

namespace
{
constexpr int32_t kDefaultFontSize = 16;
// The engine's style numbers.
constexpr int32_t kStyleBold = 1;
} // namespace

void dfDynamicFont::ctor()
{
    MonoBehaviour::ctor();
    baseFontName = lintra::NewStringUTF8("Arial.ttf");
    baseFontSize = kDefaultFontSize;
}

// The material is the font's own.
void dfDynamicFont::OnDestroy()
{
    if (KestoEngine::Object::op_Implicit(material))
        KestoEngine::Object::Destroy(material);
    material = nullptr;
}

int32_t dfDynamicFont::get_FontSize()
{
    return baseFontSize;
}

void dfDynamicFont::set_FontSize(int32_t value)
{
    baseFontSize = value < 1 ? 1 : value;
}

bool dfDynamicFont::get_IsValid()
{
    LINTRA_FRAME_AT(&dfDynamicFont::get_IsValid, "dfDynamicFont.cs", 60);
    if (engineFont != 0)
        return true;
    engineFont = Internal_FindFont(baseFontName);
    if (engineFont != 0)
        return true;
    if (!reportedMissing)
    {
        reportedMissing = true;
        KestoEngine::Debug::LogError(
            System::StringMembers::Format(lintra::NewStringUTF8("GUI font \"{0}\" is missing: its text is not drawn"),
                                          baseFontName),
            this);
    }
    return false;
}

KestoEngine::Material* dfDynamicFont::get_Material()
{
    if (!get_IsValid())
        return nullptr;
    if (!KestoEngine::Object::op_Implicit(material))
    {
        KestoEngine::Shader* shader = KestoEngine::Shader::Find(lintra::NewStringUTF8("GUI/Text Shader"));
        if (!KestoEngine::Object::op_Implicit(shader))
            shader = lintra::As<KestoEngine::Shader>(KestoEngine::Resources::GetBuiltinResource(
                KestoEngine::TypeObjectOf<KestoEngine::Shader>(), lintra::NewStringUTF8("Font.shader")));
        if (!KestoEngine::Object::op_Implicit(shader))
            return nullptr;
        material = lintra::New<KestoEngine::Material>(&lintra::ClassStorage<KestoEngine::Material>());
        material->ctor(shader);
    }
    // The engine may have made a larger texture since: read it at every use.
    KestoEngine::Texture* texture = Internal_GetTexture(engineFont);
    if (material->get_mainTexture() != texture)
        material->set_mainTexture(texture);
    return material;
}

int32_t dfDynamicFont::get_TextureVersion()
{
    return get_IsValid() ? Internal_GetTextureRebuildCount(engineFont) : 0;
}

void dfDynamicFont::RequestCharacters(lintra::String* text, int32_t size, int32_t style)
{
    if (get_IsValid())
        Internal_RequestCharacters(engineFont, text, size, style);
}

bool dfDynamicFont::GetCharacterInfo(int32_t character, int32_t size, int32_t style, dfCharacterInfo& info)
{
    return get_IsValid() && Internal_GetGlyph(engineFont, character, size, style, info);
}

float dfDynamicFont::GetLineHeight(int32_t size)
{
    return get_IsValid() ? Internal_GetLineHeight(engineFont, size) : 0.0f;
}

float dfDynamicFont::GetAscent(int32_t size)
{
    return get_IsValid() ? Internal_GetAscent(engineFont, size) : 0.0f;
}

int32_t dfDynamicFont::Internal_FindFont(lintra::String* name)
{
    static int32_t (*s_Function)(lintra::String*) = nullptr;
    return KestoEngine::BindInternalCall(s_Function, "dfDynamicFont::Internal_FindFont(System.String)")(name);
}

void dfDynamicFont::Internal_RequestCharacters(int32_t font, lintra::String* text, int32_t size, int32_t style)
{
    static void (*s_Function)(int32_t, lintra::String*, int32_t, int32_t) = nullptr;
    KestoEngine::BindInternalCall(
        s_Function, "dfDynamicFont::Internal_RequestCharacters(System.Int32,System.String,System.Int32,System.Int32)")(
        font, text, size, style);
}

bool dfDynamicFont::Internal_GetGlyph(int32_t font, int32_t character, int32_t size, int32_t style,
                                      dfCharacterInfo& info)
{
    static int32_t (*s_Function)(int32_t, int32_t, int32_t, int32_t, dfCharacterInfo*) = nullptr;
    return KestoEngine::BindInternalCall(
               s_Function,
               "dfDynamicFont::Internal_GetGlyph(System.Int32,System.Int32,System.Int32,System.Int32,dfCharacterInfo&)")(
               font, character, size, style, &info) != 0;
}

float dfDynamicFont::Internal_GetLineHeight(int32_t font, int32_t size)
{
    static float (*s_Function)(int32_t, int32_t) = nullptr;
    return KestoEngine::BindInternalCall(s_Function, "dfDynamicFont::Internal_GetLineHeight(System.Int32,System.Int32)")(
        font, size);
}

float dfDynamicFont::Internal_GetAscent(int32_t font, int32_t size)
{
    static float (*s_Function)(int32_t, int32_t) = nullptr;
    return KestoEngine::BindInternalCall(s_Function, "dfDynamicFont::Internal_GetAscent(System.Int32,System.Int32)")(
        font, size);
}

KestoEngine::Texture* dfDynamicFont::Internal_GetTexture(int32_t font)
{
    static KestoEngine::Texture* (*s_Function)(int32_t) = nullptr;
    return KestoEngine::BindInternalCall(s_Function, "dfDynamicFont::Internal_GetTexture(System.Int32)")(font);
}

int32_t dfDynamicFont::Internal_GetTextureRebuildCount(int32_t font)
{
    static int32_t (*s_Function)(int32_t) = nullptr;
    return KestoEngine::BindInternalCall(s_Function, "dfDynamicFont::Internal_GetTextureRebuildCount(System.Int32)")(
        font);
}

bool dfFontGlyphSource::GetGlyph(char32_t character, bool bold, dfGlyphMetrics& metrics)
{
    dfCharacterInfo info;
    if (!m_Font->GetCharacterInfo(static_cast<int32_t>(character), m_Size, bold ? kStyleBold : 0, info))
        return false;
    metrics = dfGlyphMetrics{info.uvX,   info.uvY,      info.uvWidth,   info.uvHeight, info.vertX,
                             info.vertY, info.vertWidth, info.vertHeight, info.advance};
    return true;
}

void LinkDynamicFontClasses()
{
}
