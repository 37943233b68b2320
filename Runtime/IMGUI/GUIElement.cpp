#include "Runtime/IMGUI/GUIElement.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraRegistry.h"
#include "Runtime/IMGUI/GUIClip.h"

#include <algorithm>

namespace
{
std::vector<GUIElement*>& Elements()
{
    static std::vector<GUIElement*>& elements = *new std::vector<GUIElement*>;
    return elements;
}
} // namespace

GUIElement::~GUIElement()
{
    std::erase(Elements(), this);
}

bool GUIElement::HitTest(const Vector2f& screenPoint, const Rectf& cameraRect)
{
    return RectContains(GetScreenRect(cameraRect), screenPoint);
}

void GUIElement::AddToManager()
{
    if (std::find(Elements().begin(), Elements().end(), this) == Elements().end())
        Elements().push_back(this);
}

void GUIElement::RemoveFromManager()
{
    std::erase(Elements(), this);
}

const std::vector<GUIElement*>& GUIElement::GetActiveElements()
{
    return Elements();
}

Rectf GetCameraScreenRectForGUI(const Camera* camera)
{
    if (camera != nullptr)
        return camera->GetPixelRect();
    const Rectf& window = GetCameraRegistry().GetWindowRect();
    return Rectf(0.0f, 0.0f, window.width, window.height);
}
