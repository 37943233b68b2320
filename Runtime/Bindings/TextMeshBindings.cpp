#include "Runtime/Bindings/TextMeshBindings.h"

#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Bindings/ScriptingObjectTo.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Objects/ScriptingObjectConversion.h"
#include "Runtime/Text/Fonts/TextMesh.h"
#include "ScriptingAPI/Math/Color.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace
{
TextMesh* Self(ScriptingObject self)
{
    return ScriptingObjectToOrThrow<TextMesh>(self);
}

uint8_t ColorByte(float value)
{
    // NaN counts as 0, as the clamp would leave it.
    return static_cast<uint8_t>(std::lround(std::clamp(value == value ? value : 0.0f, 0.0f, 1.0f) * 255.0f));
}

ScriptingString TextMesh_get_text(ScriptingObject self)
{
    return ScriptingStringNew(Self(self)->GetText().c_str());
}

void TextMesh_set_text(ScriptingObject self, ScriptingString value)
{
    Self(self)->SetText(ScriptingStringToUTF8OrEmpty(value));
}

ScriptingObject TextMesh_get_font(ScriptingObject self)
{
    Font* font = Self(self)->GetFont();
    return font != nullptr ? CreateOrGetScriptingWrapper(font) : nullptr;
}

void TextMesh_set_font(ScriptingObject self, ScriptingObject value)
{
    Self(self)->SetFont(ScriptingObjectToFont(value));
}

int32_t TextMesh_get_fontSize(ScriptingObject self)
{
    return Self(self)->GetFontSize();
}

void TextMesh_set_fontSize(ScriptingObject self, int32_t value)
{
    Self(self)->SetFontSize(value);
}

int32_t TextMesh_get_fontStyle(ScriptingObject self)
{
    return Self(self)->GetFontStyle();
}

void TextMesh_set_fontStyle(ScriptingObject self, int32_t value)
{
    Self(self)->SetFontStyle(value);
}

float TextMesh_get_offsetZ(ScriptingObject self)
{
    return Self(self)->GetOffsetZ();
}

void TextMesh_set_offsetZ(ScriptingObject self, float value)
{
    Self(self)->SetOffsetZ(value);
}

int32_t TextMesh_get_alignment(ScriptingObject self)
{
    return Self(self)->GetAlignment();
}

void TextMesh_set_alignment(ScriptingObject self, int32_t value)
{
    Self(self)->SetAlignment(value);
}

int32_t TextMesh_get_anchor(ScriptingObject self)
{
    return Self(self)->GetAnchor();
}

void TextMesh_set_anchor(ScriptingObject self, int32_t value)
{
    Self(self)->SetAnchor(value);
}

float TextMesh_get_characterSize(ScriptingObject self)
{
    return Self(self)->GetCharacterSize();
}

void TextMesh_set_characterSize(ScriptingObject self, float value)
{
    Self(self)->SetCharacterSize(value);
}

float TextMesh_get_lineSpacing(ScriptingObject self)
{
    return Self(self)->GetLineSpacing();
}

void TextMesh_set_lineSpacing(ScriptingObject self, float value)
{
    Self(self)->SetLineSpacing(value);
}

float TextMesh_get_tabSize(ScriptingObject self)
{
    return Self(self)->GetTabSize();
}

void TextMesh_set_tabSize(ScriptingObject self, float value)
{
    Self(self)->SetTabSize(value);
}

int32_t TextMesh_get_richText(ScriptingObject self)
{
    return Self(self)->GetRichText() ? 1 : 0;
}

void TextMesh_set_richText(ScriptingObject self, int32_t value)
{
    Self(self)->SetRichText(value != 0);
}

void TextMesh_INTERNAL_get_color(ScriptingObject self, KestoEngine::Color* value)
{
    const ColorRGBA color = Self(self)->GetColor();
    *value = KestoEngine::Color(color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, color.a / 255.0f);
}

void TextMesh_INTERNAL_set_color(ScriptingObject self, const KestoEngine::Color* value)
{
    Self(self)->SetColor(ColorRGBA(ColorByte(value->r), ColorByte(value->g), ColorByte(value->b), ColorByte(value->a)));
}
} // namespace

void RegisterTextMeshBindings()
{
    RegisterInternalCall("KestoEngine.TextMesh::get_text", &TextMesh_get_text);
    RegisterInternalCall("KestoEngine.TextMesh::set_text", &TextMesh_set_text);
    RegisterInternalCall("KestoEngine.TextMesh::get_font", &TextMesh_get_font);
    RegisterInternalCall("KestoEngine.TextMesh::set_font", &TextMesh_set_font);
    RegisterInternalCall("KestoEngine.TextMesh::get_fontSize", &TextMesh_get_fontSize);
    RegisterInternalCall("KestoEngine.TextMesh::set_fontSize", &TextMesh_set_fontSize);
    RegisterInternalCall("KestoEngine.TextMesh::get_fontStyle", &TextMesh_get_fontStyle);
    RegisterInternalCall("KestoEngine.TextMesh::set_fontStyle", &TextMesh_set_fontStyle);
    RegisterInternalCall("KestoEngine.TextMesh::get_offsetZ", &TextMesh_get_offsetZ);
    RegisterInternalCall("KestoEngine.TextMesh::set_offsetZ", &TextMesh_set_offsetZ);
    RegisterInternalCall("KestoEngine.TextMesh::get_alignment", &TextMesh_get_alignment);
    RegisterInternalCall("KestoEngine.TextMesh::set_alignment", &TextMesh_set_alignment);
    RegisterInternalCall("KestoEngine.TextMesh::get_anchor", &TextMesh_get_anchor);
    RegisterInternalCall("KestoEngine.TextMesh::set_anchor", &TextMesh_set_anchor);
    RegisterInternalCall("KestoEngine.TextMesh::get_characterSize", &TextMesh_get_characterSize);
    RegisterInternalCall("KestoEngine.TextMesh::set_characterSize", &TextMesh_set_characterSize);
    RegisterInternalCall("KestoEngine.TextMesh::get_lineSpacing", &TextMesh_get_lineSpacing);
    RegisterInternalCall("KestoEngine.TextMesh::set_lineSpacing", &TextMesh_set_lineSpacing);
    RegisterInternalCall("KestoEngine.TextMesh::get_tabSize", &TextMesh_get_tabSize);
    RegisterInternalCall("KestoEngine.TextMesh::set_tabSize", &TextMesh_set_tabSize);
    RegisterInternalCall("KestoEngine.TextMesh::get_richText", &TextMesh_get_richText);
    RegisterInternalCall("KestoEngine.TextMesh::set_richText", &TextMesh_set_richText);
    RegisterInternalCall("KestoEngine.TextMesh::INTERNAL_get_color", &TextMesh_INTERNAL_get_color);
    RegisterInternalCall("KestoEngine.TextMesh::INTERNAL_set_color", &TextMesh_INTERNAL_set_color);
}
