#include "UI/Core/RawImage.h"

#include "ScriptingAPI/Canvas/RectTransform.h"
#include "ScriptingAPI/Core/ScriptAttributes.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "ScriptingAPI/Math/Color32.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "UI/UIAssembly.h"

namespace KestoEngine::UI
{
// clang-format off
LINTRA_CLASS(RawImage, kUIAssembly, "KestoEngine.UI", "RawImage", MaskableGraphic, lintra::kClassPublic)
    LINTRA_FIELD(m_Texture, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField) LINTRA_ATTR(FormerlySerializedAsAttribute, "m_Tex")
    LINTRA_FIELD(m_UVRect, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField)
    LINTRA_CTOR(ctor)
    LINTRA_VIRTUAL(get_mainTexture, lintra::kMethodPublic)
    LINTRA_METHOD(get_texture, lintra::kMethodPublic)
    LINTRA_METHOD(set_texture, lintra::kMethodPublic)
    LINTRA_METHOD(get_uvRect, lintra::kMethodPublic)
    LINTRA_METHOD(set_uvRect, lintra::kMethodPublic)
    LINTRA_VIRTUAL(SetNativeSize, lintra::kMethodPublic)
    LINTRA_VIRTUAL(OnFillVBO, lintra::kMethodFamily)
LINTRA_END()
// clang-format on

void LinkRawImageClasses()
{
}

void RawImage::ctor()
{
    m_UVRect = Rect(0.0f, 0.0f, 1.0f, 1.0f);
    m_Maskable = true;
    m_ShouldRecalculate = true;
    MaskableGraphic::ctor();
}

Texture* RawImage::get_mainTexture()
{
    return KestoEngine::Object::op_Implicit(m_Texture) ? m_Texture : s_WhiteTexture;
}

Texture* RawImage::get_texture()
{
    return m_Texture;
}

void RawImage::set_texture(Texture* value)
{
    if (KestoEngine::Object::op_Equality(m_Texture, value))
        return;
    m_Texture = value;
    SetVerticesDirty();
    SetMaterialDirty();
}

Rect RawImage::get_uvRect()
{
    return m_UVRect;
}

void RawImage::set_uvRect(Rect value)
{
    if (m_UVRect == value)
        return;
    m_UVRect = value;
    SetVerticesDirty();
}

void RawImage::SetNativeSize()
{
    Texture* texture = get_mainTexture();
    if (!KestoEngine::Object::op_Implicit(texture))
        return;
    const int32_t w = Mathf::RoundToInt(static_cast<float>(texture->get_width()) * m_UVRect.get_width());
    const int32_t h = Mathf::RoundToInt(static_cast<float>(texture->get_height()) * m_UVRect.get_height());
    RectTransform* rect = get_rectTransform();
    rect->set_anchorMax(rect->get_anchorMin());
    rect->set_sizeDelta(Vector2(static_cast<float>(w), static_cast<float>(h)));
}

float RawImage::ShownExtent(int32_t texels)
{
    // 0 / 0 has no value: a texture or part of no texels stretches over the whole axis.
    if (texels == 0)
        return 1.0f;
    const float count = static_cast<float>(texels);
    return texels % 2 != 0 ? count / (count + 1.0f) : 1.0f;
}

void RawImage::FillQuad(VertexList* vbo, Vector2 pivot, Vector2 rectSize, int32_t texelsX, int32_t texelsY, Rect uvRect,
                        Color32 color)
{
    const float extentX = ShownExtent(texelsX);
    const float extentY = ShownExtent(texelsY);
    const float left = -pivot.x * rectSize.x;
    const float bottom = -pivot.y * rectSize.y;
    const float right = (extentX - pivot.x) * rectSize.x;
    const float top = (extentY - pivot.y) * rectSize.y;
    const struct
    {
        float x, y, u, v;
    } corners[4] = {{left, bottom, uvRect.get_xMin(), uvRect.get_yMin()},
                    {left, top, uvRect.get_xMin(), uvRect.get_yMax()},
                    {right, top, uvRect.get_xMax(), uvRect.get_yMax()},
                    {right, bottom, uvRect.get_xMax(), uvRect.get_yMin()}};
    UIVertex vertex = UIVertex::GetSimpleVert();
    vertex.color = color;
    for (const auto& corner : corners)
    {
        vertex.position = Vector3(corner.x, corner.y, 0.0f);
        vertex.uv0 = Vector2(corner.u, corner.v);
        vbo->Add(vertex);
    }
}

void RawImage::OnFillVBO(VertexList* vbo)
{
    Texture* texture = get_mainTexture();
    if (!KestoEngine::Object::op_Implicit(texture))
        return;
    const int32_t w = Mathf::RoundToInt(static_cast<float>(texture->get_width()) * m_UVRect.get_width());
    const int32_t h = Mathf::RoundToInt(static_cast<float>(texture->get_height()) * m_UVRect.get_height());
    RectTransform* rect = get_rectTransform();
    vbo->Clear();
    FillQuad(vbo, rect->get_pivot(), rect->get_rect().get_size(), w, h, m_UVRect, Color32(get_color()));
}
} // namespace KestoEngine::UI
