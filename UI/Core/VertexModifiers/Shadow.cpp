#include "UI/Core/VertexModifiers/Shadow.h"

#include "ScriptingAPI/Core/ScriptAttributes.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "UI/Core/Graphic.h"
#include "UI/UIAssembly.h"

namespace KestoEngine::UI
{
// clang-format off
LINTRA_CLASS(Shadow, kUIAssembly, "KestoEngine.UI", "Shadow", BaseVertexEffect, lintra::kClassPublic)
    LINTRA_FIELD(m_EffectColor, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField)
    LINTRA_FIELD(m_EffectDistance, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField)
    LINTRA_FIELD(m_UseGraphicAlpha, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField)
    LINTRA_CTOR(ctor)
    LINTRA_METHOD(get_effectColor, lintra::kMethodPublic)
    LINTRA_METHOD(set_effectColor, lintra::kMethodPublic)
    LINTRA_METHOD(get_effectDistance, lintra::kMethodPublic)
    LINTRA_METHOD(set_effectDistance, lintra::kMethodPublic)
    LINTRA_METHOD(get_useGraphicAlpha, lintra::kMethodPublic)
    LINTRA_METHOD(set_useGraphicAlpha, lintra::kMethodPublic)
    LINTRA_METHOD(ApplyShadow, lintra::kMethodFamily)
    LINTRA_VIRTUAL(ModifyVertices, lintra::kMethodPublic)
LINTRA_END()
// clang-format on

void LinkShadowClasses()
{
}

void Shadow::ctor()
{
    m_EffectColor = Color(0.0f, 0.0f, 0.0f, 0.5f);
    m_EffectDistance = Vector2(1.0f, -1.0f);
    m_UseGraphicAlpha = true;
    UIBehaviour::ctor();
}

Color Shadow::get_effectColor()
{
    return m_EffectColor;
}

void Shadow::set_effectColor(Color value)
{
    m_EffectColor = value;
    MarkGraphicVerticesDirty();
}

Vector2 Shadow::get_effectDistance()
{
    return m_EffectDistance;
}

void Shadow::set_effectDistance(Vector2 value)
{
    const Vector2 clamped(Mathf::Clamp(value.x, -kMaxEffectDistance, kMaxEffectDistance),
                          Mathf::Clamp(value.y, -kMaxEffectDistance, kMaxEffectDistance));
    if (clamped == m_EffectDistance)
        return;
    m_EffectDistance = clamped;
    MarkGraphicVerticesDirty();
}

bool Shadow::get_useGraphicAlpha()
{
    return m_UseGraphicAlpha;
}

void Shadow::set_useGraphicAlpha(bool value)
{
    m_UseGraphicAlpha = value;
    MarkGraphicVerticesDirty();
}

void Shadow::ApplyShadow(lintra::List<UIVertex>* verts, Color32 color, int32_t start, int32_t end, float x, float y)
{
    // One growth per pass, so that the appends below never reallocate one by one.
    const int32_t count = verts->get_Count();
    if (verts->get_Capacity() < count * 2)
        verts->set_Capacity(count * 2);
    for (int32_t i = start; i < end; ++i)
    {
        UIVertex vertex = verts->get_Item(i);
        verts->Add(vertex);
        vertex.position.x += x;
        vertex.position.y += y;
        Color32 tint = color;
        if (m_UseGraphicAlpha)
            tint.a = static_cast<uint8_t>((static_cast<int32_t>(color.a) * verts->get_Item(i).color.a) / 255);
        vertex.color = tint;
        verts->set_Item(i, vertex);
    }
}

void Shadow::ModifyVertices(lintra::List<UIVertex>* verts)
{
    if (!IsActive())
        return;
    ApplyShadow(verts, Color32(m_EffectColor), 0, verts->get_Count(), m_EffectDistance.x, m_EffectDistance.y);
}
} // namespace KestoEngine::UI
