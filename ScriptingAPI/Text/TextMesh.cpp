#include "ScriptingAPI/Text/TextMesh.h"

#include "ScriptingAPI/Core/InternalCallBinding.h"
#include "ScriptingAPI/Text/Font.h"

namespace KestoEngine
{
// clang-format off
LINTRA_CLASS(TextMesh, "KestoEngine.dll", "KestoEngine", "TextMesh", Component, lintra::kClassPublic | lintra::kClassSealed)
    LINTRA_CTOR(ctor)
    LINTRA_METHOD(get_text, lintra::kMethodPublic)
    LINTRA_METHOD(set_text, lintra::kMethodPublic)
    LINTRA_METHOD(get_font, lintra::kMethodPublic)
    LINTRA_METHOD(set_font, lintra::kMethodPublic)
    LINTRA_METHOD(get_fontSize, lintra::kMethodPublic)
    LINTRA_METHOD(set_fontSize, lintra::kMethodPublic)
    LINTRA_METHOD(get_fontStyle, lintra::kMethodPublic)
    LINTRA_METHOD(set_fontStyle, lintra::kMethodPublic)
    LINTRA_METHOD(get_offsetZ, lintra::kMethodPublic)
    LINTRA_METHOD(set_offsetZ, lintra::kMethodPublic)
    LINTRA_METHOD(get_alignment, lintra::kMethodPublic)
    LINTRA_METHOD(set_alignment, lintra::kMethodPublic)
    LINTRA_METHOD(get_anchor, lintra::kMethodPublic)
    LINTRA_METHOD(set_anchor, lintra::kMethodPublic)
    LINTRA_METHOD(get_characterSize, lintra::kMethodPublic)
    LINTRA_METHOD(set_characterSize, lintra::kMethodPublic)
    LINTRA_METHOD(get_lineSpacing, lintra::kMethodPublic)
    LINTRA_METHOD(set_lineSpacing, lintra::kMethodPublic)
    LINTRA_METHOD(get_tabSize, lintra::kMethodPublic)
    LINTRA_METHOD(set_tabSize, lintra::kMethodPublic)
    LINTRA_METHOD(get_richText, lintra::kMethodPublic)
    LINTRA_METHOD(set_richText, lintra::kMethodPublic)
    LINTRA_METHOD(get_color, lintra::kMethodPublic)
    LINTRA_METHOD(set_color, lintra::kMethodPublic)
    LINTRA_METHOD(INTERNAL_get_color, lintra::kMethodPrivate)
    LINTRA_METHOD(INTERNAL_set_color, lintra::kMethodPrivate)
LINTRA_END()
// clang-format on

void LinkTextMeshClasses()
{
}

void TextMesh::ctor()
{
}

lintra::String* TextMesh::get_text()
{
    static lintra::String* (*s_Function)(TextMesh*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.TextMesh::get_text()")(this);
}

void TextMesh::set_text(lintra::String* value)
{
    static void (*s_Function)(TextMesh*, lintra::String*) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.TextMesh::set_text(System.String)")(this, value);
}

Font* TextMesh::get_font()
{
    static Font* (*s_Function)(TextMesh*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.TextMesh::get_font()")(this);
}

void TextMesh::set_font(Font* value)
{
    static void (*s_Function)(TextMesh*, Font*) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.TextMesh::set_font(KestoEngine.Font)")(this, value);
}

int32_t TextMesh::get_fontSize()
{
    static int32_t (*s_Function)(TextMesh*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.TextMesh::get_fontSize()")(this);
}

void TextMesh::set_fontSize(int32_t value)
{
    static void (*s_Function)(TextMesh*, int32_t) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.TextMesh::set_fontSize(System.Int32)")(this, value);
}

FontStyle TextMesh::get_fontStyle()
{
    static int32_t (*s_Function)(TextMesh*) = nullptr;
    return static_cast<FontStyle>(BindInternalCall(s_Function, "KestoEngine.TextMesh::get_fontStyle()")(this));
}

void TextMesh::set_fontStyle(FontStyle value)
{
    static void (*s_Function)(TextMesh*, int32_t) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.TextMesh::set_fontStyle(KestoEngine.FontStyle)")(this, static_cast<int32_t>(value));
}

float TextMesh::get_offsetZ()
{
    static float (*s_Function)(TextMesh*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.TextMesh::get_offsetZ()")(this);
}

void TextMesh::set_offsetZ(float value)
{
    static void (*s_Function)(TextMesh*, float) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.TextMesh::set_offsetZ(System.Single)")(this, value);
}

TextAlignment TextMesh::get_alignment()
{
    static int32_t (*s_Function)(TextMesh*) = nullptr;
    return static_cast<TextAlignment>(BindInternalCall(s_Function, "KestoEngine.TextMesh::get_alignment()")(this));
}

void TextMesh::set_alignment(TextAlignment value)
{
    static void (*s_Function)(TextMesh*, int32_t) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.TextMesh::set_alignment(KestoEngine.TextAlignment)")(this, static_cast<int32_t>(value));
}

TextAnchor TextMesh::get_anchor()
{
    static int32_t (*s_Function)(TextMesh*) = nullptr;
    return static_cast<TextAnchor>(BindInternalCall(s_Function, "KestoEngine.TextMesh::get_anchor()")(this));
}

void TextMesh::set_anchor(TextAnchor value)
{
    static void (*s_Function)(TextMesh*, int32_t) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.TextMesh::set_anchor(KestoEngine.TextAnchor)")(this, static_cast<int32_t>(value));
}

float TextMesh::get_characterSize()
{
    static float (*s_Function)(TextMesh*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.TextMesh::get_characterSize()")(this);
}

void TextMesh::set_characterSize(float value)
{
    static void (*s_Function)(TextMesh*, float) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.TextMesh::set_characterSize(System.Single)")(this, value);
}

float TextMesh::get_lineSpacing()
{
    static float (*s_Function)(TextMesh*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.TextMesh::get_lineSpacing()")(this);
}

void TextMesh::set_lineSpacing(float value)
{
    static void (*s_Function)(TextMesh*, float) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.TextMesh::set_lineSpacing(System.Single)")(this, value);
}

float TextMesh::get_tabSize()
{
    static float (*s_Function)(TextMesh*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.TextMesh::get_tabSize()")(this);
}

void TextMesh::set_tabSize(float value)
{
    static void (*s_Function)(TextMesh*, float) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.TextMesh::set_tabSize(System.Single)")(this, value);
}

bool TextMesh::get_richText()
{
    static int32_t (*s_Function)(TextMesh*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.TextMesh::get_richText()")(this) != 0;
}

void TextMesh::set_richText(bool value)
{
    static void (*s_Function)(TextMesh*, int32_t) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.TextMesh::set_richText(System.Boolean)")(this, value ? 1 : 0);
}

Color TextMesh::get_color()
{
    Color value;
    INTERNAL_get_color(value);
    return value;
}

void TextMesh::set_color(Color value)
{
    INTERNAL_set_color(value);
}

void TextMesh::INTERNAL_get_color(Color& value)
{
    static void (*s_Function)(TextMesh*, Color*) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.TextMesh::INTERNAL_get_color(KestoEngine.Color&)")(this, &value);
}

void TextMesh::INTERNAL_set_color(Color& value)
{
    static void (*s_Function)(TextMesh*, Color*) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.TextMesh::INTERNAL_set_color(KestoEngine.Color&)")(this, &value);
}
} // namespace KestoEngine
