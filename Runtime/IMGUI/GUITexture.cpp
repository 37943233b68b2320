#include "Runtime/IMGUI/GUITexture.h"

#include "Runtime/IMGUI/DrawGUITexture.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Textures/Texture.h"

#include <algorithm>
#include <cmath>

KESTO_IMPLEMENT_OBJECT_TRANSFERS(GUITexture)

void GUITexture::SetTexture(Texture* texture)
{
    m_Texture = PPtr<Texture>(texture);
    if (texture == nullptr)
        return;
    const auto width = static_cast<float>(texture->GetDataWidth());
    const auto height = static_cast<float>(texture->GetDataHeight());
    m_PixelInset = Rectf(-width * 0.5f, -height * 0.5f, width, height);
}

Texture* GUITexture::GetTexture() const
{
    return m_Texture;
}

Rectf GUITexture::GetScreenRect(const Rectf& cameraRect)
{
    GameObject* gameObject = GetGameObject();
    Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    if (transform == nullptr)
        return Rectf();
    const Vector3f position = transform->GetPosition();
    const Vector3f& scale = transform->GetLocalScale();
    const float width = scale.x * cameraRect.width;
    const float height = scale.y * cameraRect.height;
    const float x = cameraRect.x + position.x * cameraRect.width - width * 0.5f + m_PixelInset.x;
    const float y = cameraRect.y + position.y * cameraRect.height - height * 0.5f + m_PixelInset.y;
    return Rectf(x, y, width + m_PixelInset.width, height + m_PixelInset.height);
}

void GUITexture::RenderGUIElement(const Rectf& cameraRect)
{
    Texture* texture = m_Texture;
    if (texture == nullptr)
        return;
    const Rectf screen = GetScreenRect(cameraRect);
    // Screen pixels run up from the camera's lower edge; GUI drawing runs down from its top.
    const Rectf drawn(screen.x - cameraRect.x, cameraRect.y + cameraRect.height - screen.GetYMax(), screen.width,
                      screen.height);
    const auto channel = [](float value) { return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f)); };
    DrawGUITexture(drawn, texture, Rectf(0.0f, 0.0f, 1.0f, 1.0f), m_LeftBorder, m_RightBorder, m_TopBorder,
                   m_BottomBorder, ColorRGBA(channel(m_Color.r), channel(m_Color.g), channel(m_Color.b), channel(m_Color.a)),
                   GetGUIElementMaterial());
}
