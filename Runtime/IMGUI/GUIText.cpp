#include "Runtime/IMGUI/GUIText.h"

#include "Runtime/Gfx/GfxDevice.h"
#include "Runtime/IMGUI/DrawGUITexture.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Shaders/Assets/Material.h"
#include "Runtime/Text/Fonts/Font.h"
#include "Runtime/Text/Fonts/TextGenerator.h"

#include <algorithm>
#include <cmath>

KESTO_IMPLEMENT_OBJECT_TRANSFERS(GUIText)

namespace
{
TextGenerator& ElementTextGenerator()
{
    static TextGenerator& generator = *new TextGenerator;
    return generator;
}

// The pivot of an anchor: 0, 0 the lower left, 1, 1 the upper right.
Vector2f AnchorPivot(int32_t anchor)
{
    const int column = std::clamp(anchor, 0, 8) % 3;
    const int row = std::clamp(anchor, 0, 8) / 3;
    return Vector2f(0.5f * static_cast<float>(column), 1.0f - 0.5f * static_cast<float>(row));
}
} // namespace

void GUIText::SetFont(Font* font)
{
    m_Font = PPtr<Font>(font);
}

Font* GUIText::GetFont() const
{
    if (Font* font = m_Font)
        return font;
    return GUIStyle::GetDefaultFont();
}

void GUIText::SetMaterial(Material* material)
{
    m_Material = PPtr<Material>(material);
}

bool GUIText::LayOut(const Rectf& cameraRect, float& originX, float& originY)
{
    Font* font = GetFont();
    GameObject* gameObject = GetGameObject();
    Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    if (font == nullptr || transform == nullptr)
        return false;
    const Vector3f position = transform->GetPosition();
    originX = cameraRect.x + position.x * cameraRect.width + m_PixelOffset.x;
    originY = cameraRect.y + position.y * cameraRect.height + m_PixelOffset.y;
    TextGenerationSettings settings;
    settings.font = font;
    const auto channel = [](float value) { return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f)); };
    settings.color = ColorRGBA(channel(m_Color.r), channel(m_Color.g), channel(m_Color.b), channel(m_Color.a));
    settings.fontSize = m_FontSize;
    settings.fontStyle = m_FontStyle;
    settings.richText = m_RichText;
    settings.lineSpacing = m_LineSpacing;
    // An empty rectangle at the anchor point: the text overflows it on the anchor's sides.
    settings.anchor = std::clamp(m_Anchor, 0, 8);
    settings.pivot = AnchorPivot(m_Anchor);
    settings.horizontalOverflow = HorizontalWrapMode::Overflow;
    settings.verticalOverflow = VerticalWrapMode::Overflow;
    return ElementTextGenerator().Populate(m_Text, settings);
}

Rectf GUIText::GetScreenRect(const Rectf& cameraRect)
{
    float originX = 0.0f, originY = 0.0f;
    if (!LayOut(cameraRect, originX, originY))
        return Rectf();
    const DynamicArray<UIVertex>& vertices = ElementTextGenerator().GetVertices();
    if (vertices.empty())
        return Rectf(originX, originY, 0.0f, 0.0f);
    float minX = vertices[0].position.x, maxX = minX, minY = vertices[0].position.y, maxY = minY;
    for (const UIVertex& vertex : vertices)
    {
        minX = std::min(minX, vertex.position.x);
        maxX = std::max(maxX, vertex.position.x);
        minY = std::min(minY, vertex.position.y);
        maxY = std::max(maxY, vertex.position.y);
    }
    return Rectf(originX + minX, originY + minY, maxX - minX, maxY - minY);
}

void GUIText::RenderGUIElement(const Rectf& cameraRect)
{
    float originX = 0.0f, originY = 0.0f;
    GfxDevice* device = GetCurrentGfxDevice();
    if (device == nullptr || !LayOut(cameraRect, originX, originY))
        return;
    Material* material = m_Material;
    if (material == nullptr)
        material = GetFont()->GetMaterial();
    float width = 0.0f, height = 0.0f;
    if (material == nullptr || !SetupGUIProjection(*device, width, height) || material->ApplyPass(0) == nullptr)
        return;
    // Text positions run up from the camera's lower edge; the GUI projection runs down.
    const float left = originX - cameraRect.x;
    const float bottom = cameraRect.y + cameraRect.height - originY;
    device->ImmediateBegin(GfxPrimitiveType::Quads);
    for (const UIVertex& vertex : ElementTextGenerator().GetVertices())
    {
        device->ImmediateColor(vertex.color.r / 255.0f, vertex.color.g / 255.0f, vertex.color.b / 255.0f,
                               vertex.color.a / 255.0f);
        device->ImmediateTexCoordAll(vertex.uv0.x, vertex.uv0.y, 0.0f);
        device->ImmediateVertex(left + vertex.position.x, bottom - vertex.position.y, 0.0f);
    }
    device->ImmediateEnd();
}
