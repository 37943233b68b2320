#pragma once

#include "Runtime/Foundation/Math/Vector2.h"
#include "Runtime/Objects/Behaviour.h"

class Camera;
class GUIElement;

// The camera behaviour that draws the GUI elements its camera sees and finds the one under a
// screen point.
class GUILayer : public Behaviour
{
public:
    using Base = Behaviour;
    static constexpr int32_t kClassID = 92;
    static constexpr int32_t kBaseClassID = 8;
    static constexpr const char* kClassName = "GUILayer";
    static constexpr bool kIsAbstract = false;

    GUILayer(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    int32_t GetClassID() const override { return kClassID; }

    // Among the elements in the camera's culling mask (layer 2 excluded) under the point, the
    // one whose transform has the largest z (the first found on a tie); null outside the
    // camera's viewport or without a camera.
    GUIElement* HitTest(const Vector2f& screenPoint);
};

// Draws the GUI elements in the camera's culling mask, lowest z first, into the camera's
// viewport: the camera's render calls it when its game object has an enabled GUILayer.
void RenderGUILayer(Camera& camera);
// The camera render's GUI-layer step: RenderGUILayer when the camera's game object has an
// enabled GUILayer.
void DrawCameraGUILayer(Camera& camera);
