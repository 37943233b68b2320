#pragma once

#include "ScriptingAPI/Core/EngineObjects.h"
#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Text/TextEnums.h"

#include <cstdint>

namespace KestoEngine
{
struct Font;

// Text shown in the scene through the game object's mesh renderer; every setter lays the text
// out again.
struct TextMesh : Component
{
    LINTRA_OBJECT(TextMesh, Component)
    void ctor();

    lintra::String* get_text();
    void set_text(lintra::String* value);
    Font* get_font();
    void set_font(Font* value);
    int32_t get_fontSize();
    void set_fontSize(int32_t value);
    FontStyle get_fontStyle();
    void set_fontStyle(FontStyle value);
    float get_offsetZ();
    void set_offsetZ(float value);
    TextAlignment get_alignment();
    void set_alignment(TextAlignment value);
    TextAnchor get_anchor();
    void set_anchor(TextAnchor value);
    float get_characterSize();
    void set_characterSize(float value);
    float get_lineSpacing();
    void set_lineSpacing(float value);
    float get_tabSize();
    void set_tabSize(float value);
    bool get_richText();
    void set_richText(bool value);
    Color get_color();
    void set_color(Color value);

    void INTERNAL_get_color(Color& value);
    void INTERNAL_set_color(Color& value);
};

void LinkTextMeshClasses();
} // namespace KestoEngine
