#pragma once

#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Math/Color32.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "UI/Core/VertexModifiers/BaseVertexEffect.h"

// A tinted copy of the graphic's vertices, offset by effectDistance and drawn under them.
namespace KestoEngine::UI
{
struct Shadow : BaseVertexEffect
{
    LINTRA_OBJECT(Shadow, BaseVertexEffect)

    // The largest offset along either axis the setter keeps.
    static constexpr float kMaxEffectDistance = 600.0f;

    Color m_EffectColor;
    Vector2 m_EffectDistance;
    bool m_UseGraphicAlpha;

    void ctor();

    Color get_effectColor();
    void set_effectColor(Color value);
    Vector2 get_effectDistance();
    // Each component kept in -kMaxEffectDistance..kMaxEffectDistance.
    void set_effectDistance(Vector2 value);
    bool get_useGraphicAlpha();
    void set_useGraphicAlpha(bool value);

    // Turns the vertices in [start, end) into shifted, tinted copies and appends the unchanged
    // ones behind everything in the list.
    void ApplyShadow(lintra::List<UIVertex>* verts, Color32 color, int32_t start, int32_t end, float x, float y);
    void ModifyVertices(lintra::List<UIVertex>* verts) override;
};

// Named by RegisterUISystem so that this file's registrations are linked in.
void LinkShadowClasses();
} // namespace KestoEngine::UI
