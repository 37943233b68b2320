#pragma once

#include "Runtime/Foundation/Math/Rect.h"
#include "Runtime/Foundation/Math/Vector2.h"
#include "Runtime/Objects/Behaviour.h"

#include <vector>

class Camera;

// A flat element drawn by the GUI layer of a camera: its transform's x and y place it in the
// camera's viewport (0 to 1), its z orders it. Enabled elements on active game objects are in
// one list the GUI layers read.
class GUIElement : public Behaviour
{
public:
    using Base = Behaviour;
    static constexpr int32_t kClassID = 133;
    static constexpr int32_t kBaseClassID = 8;
    static constexpr const char* kClassName = "GUIElement";
    static constexpr bool kIsAbstract = true;

    GUIElement(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    ~GUIElement() override;
    int32_t GetClassID() const override { return kClassID; }

    // The element's rectangle in screen pixels (y up) for a camera rectangle.
    virtual Rectf GetScreenRect(const Rectf& cameraRect) = 0;
    // Draws the element for a camera rectangle into the current viewport (the camera's).
    virtual void RenderGUIElement(const Rectf& cameraRect) = 0;

    // Half-open: x in [x, x + width), y in [y, y + height) of the screen rectangle.
    bool HitTest(const Vector2f& screenPoint, const Rectf& cameraRect);

    void AddToManager() override;
    void RemoveFromManager() override;

    static const std::vector<GUIElement*>& GetActiveElements();
};

// The camera's pixel rectangle, or (0, 0, screen width, screen height) without a camera.
Rectf GetCameraScreenRectForGUI(const Camera* camera);
