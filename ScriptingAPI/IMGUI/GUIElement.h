#pragma once

#include "ScriptingAPI/Core/EngineObjects.h"
#include "ScriptingAPI/Math/Vector3.h"

#include <cstdint>

// The screen-space GUI components of older scenes: elements that test points against their
// screen rectangles, the camera's layer that finds the topmost one, and the texture and text
// elements' setters.
namespace KestoEngine
{
struct Camera;
struct Texture;

struct GUIElement : Behaviour
{
    LINTRA_OBJECT(GUIElement, Behaviour)

    // Against the whole screen.
    bool HitTest(Vector3 screenPosition);
    // Against the camera's screen rectangle; a null camera means the whole screen.
    bool HitTest(Vector3 screenPosition, Camera* camera);

private:
    static bool INTERNAL_CALL_HitTest(GUIElement* self, Vector3& screenPosition, Camera* camera);
};

struct GUILayer : Behaviour
{
    LINTRA_OBJECT(GUILayer, Behaviour)

    // The topmost element of the layer's camera under the point, null when none.
    GUIElement* HitTest(Vector3 screenPosition);

private:
    static GUIElement* INTERNAL_CALL_HitTest(GUILayer* self, Vector3& screenPosition);
};

struct GUITexture : GUIElement
{
    LINTRA_OBJECT(GUITexture, GUIElement)
    void set_texture(Texture* value);
};

struct GUIText : GUIElement
{
    LINTRA_OBJECT(GUIText, GUIElement)
    // Null stores the empty text.
    void set_text(lintra::String* value);
};

void LinkGUIElementClasses();
} // namespace KestoEngine
