#include "ScriptingAPI/Text/Font.h"

#include "ScriptingAPI/Core/InternalCallBinding.h"
#include "ScriptingAPI/Graphics/Material.h"

namespace KestoEngine
{
// clang-format off
LINTRA_CLASS(Font, "KestoEngine.dll", "KestoEngine", "Font", Object, lintra::kClassPublic | lintra::kClassSealed)
    LINTRA_FIELD(m_FontTextureRebuildCallback, lintra::kFieldPrivate)
    LINTRA_METHOD(get_material, lintra::kMethodPublic)
    LINTRA_METHOD(HasCharacter, lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(RequestCharactersInTexture, void (Self::*)(lintra::String*), lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(RequestCharactersInTexture, void (Self::*)(lintra::String*, int32_t), lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(RequestCharactersInTexture, void (Self::*)(lintra::String*, int32_t, FontStyle), lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(GetCharacterInfo, bool (Self::*)(char16_t, CharacterInfo&), lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(GetCharacterInfo, bool (Self::*)(char16_t, CharacterInfo&, int32_t), lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(GetCharacterInfo, bool (Self::*)(char16_t, CharacterInfo&, int32_t, FontStyle), lintra::kMethodPublic)
    LINTRA_METHOD(get_dynamic, lintra::kMethodPublic)
    LINTRA_METHOD(get_fontSize, lintra::kMethodPublic)
    LINTRA_METHOD(get_textureRebuildCallback, lintra::kMethodPublic)
    LINTRA_METHOD(set_textureRebuildCallback, lintra::kMethodPublic)
    LINTRA_METHOD(InvokeTextureRebuilt_Internal, lintra::kMethodPrivate)
LINTRA_END()
LINTRA_CLASS(Font::FontTextureRebuildCallback, "KestoEngine.dll", "KestoEngine", "Font/FontTextureRebuildCallback", System::MulticastDelegate, lintra::kClassPublic | lintra::kClassSealed)
    LINTRA_METHOD(Invoke, lintra::kMethodPublic | lintra::kMethodVirtual)
LINTRA_END()
// clang-format on

void LinkFontClasses()
{
}

Material* Font::get_material()
{
    static Material* (*s_Function)(Font*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Font::get_material()")(this);
}

bool Font::HasCharacter(char16_t character)
{
    static int32_t (*s_Function)(Font*, char16_t) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Font::HasCharacter(System.Char)")(this, character) != 0;
}

void Font::RequestCharactersInTexture(lintra::String* characters)
{
    RequestCharactersInTexture(characters, 0, FontStyle::Normal);
}

void Font::RequestCharactersInTexture(lintra::String* characters, int32_t size)
{
    RequestCharactersInTexture(characters, size, FontStyle::Normal);
}

void Font::RequestCharactersInTexture(lintra::String* characters, int32_t size, FontStyle style)
{
    static void (*s_Function)(Font*, lintra::String*, int32_t, FontStyle) = nullptr;
    BindInternalCall(s_Function,
                     "KestoEngine.Font::RequestCharactersInTexture(System.String,System.Int32,KestoEngine.FontStyle)")(
        this, characters, size, style);
}

bool Font::GetCharacterInfo(char16_t ch, CharacterInfo& info)
{
    return GetCharacterInfo(ch, info, 0, FontStyle::Normal);
}

bool Font::GetCharacterInfo(char16_t ch, CharacterInfo& info, int32_t size)
{
    return GetCharacterInfo(ch, info, size, FontStyle::Normal);
}

bool Font::GetCharacterInfo(char16_t ch, CharacterInfo& info, int32_t size, FontStyle style)
{
    static int32_t (*s_Function)(Font*, char16_t, CharacterInfo*, int32_t, FontStyle) = nullptr;
    return BindInternalCall(
               s_Function,
               "KestoEngine.Font::GetCharacterInfo(System.Char,KestoEngine.CharacterInfo&,System.Int32,KestoEngine.FontStyle)")(
               this, ch, &info, size, style) != 0;
}

bool Font::get_dynamic()
{
    static int32_t (*s_Function)(Font*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Font::get_dynamic()")(this) != 0;
}

int32_t Font::get_fontSize()
{
    static int32_t (*s_Function)(Font*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Font::get_fontSize()")(this);
}

Font::FontTextureRebuildCallback* Font::get_textureRebuildCallback()
{
    return m_FontTextureRebuildCallback;
}

void Font::set_textureRebuildCallback(FontTextureRebuildCallback* value)
{
    m_FontTextureRebuildCallback = value;
}

void Font::InvokeTextureRebuilt_Internal()
{
    if (m_FontTextureRebuildCallback != nullptr)
        m_FontTextureRebuildCallback->Invoke();
}
} // namespace KestoEngine
