#include "Runtime/Bindings/GUIElementBindings.h"

#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Bindings/ScriptingObjectTo.h"
#include "Runtime/IMGUI/GUIElement.h"
#include "Runtime/IMGUI/GUILayer.h"
#include "Runtime/IMGUI/GUIText.h"
#include "Runtime/IMGUI/GUITexture.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "ScriptingAPI/Math/Vector3.h"

#include <cstdint>

namespace
{
int32_t GUIElement_INTERNAL_CALL_HitTest(ScriptingObject self, const KestoEngine::Vector3* screenPosition,
                                         ScriptingObject camera)
{
    GUIElement* element = ScriptingObjectToGUIElementOrThrow(self);
    const Rectf cameraRect = GetCameraScreenRectForGUI(ScriptingObjectToCamera(camera));
    return element->HitTest(Vector2f(screenPosition->x, screenPosition->y), cameraRect) ? 1 : 0;
}

ScriptingObject GUILayer_INTERNAL_CALL_HitTest(ScriptingObject self, const KestoEngine::Vector3* screenPosition)
{
    GUIElement* hit = ScriptingObjectToGUILayerOrThrow(self)->HitTest(Vector2f(screenPosition->x, screenPosition->y));
    return hit != nullptr ? CreateOrGetScriptingWrapper(hit) : nullptr;
}

void GUITexture_set_texture(ScriptingObject self, ScriptingObject value)
{
    ScriptingObjectToGUITextureOrThrow(self)->SetTexture(ScriptingObjectToTexture(value));
}

void GUIText_set_text(ScriptingObject self, ScriptingString value)
{
    ScriptingObjectToGUITextOrThrow(self)->SetText(ScriptingStringToUTF8OrEmpty(value));
}
} // namespace

void RegisterGUIElementBindings()
{
    RegisterInternalCall("KestoEngine.GUIElement::INTERNAL_CALL_HitTest", &GUIElement_INTERNAL_CALL_HitTest);
    RegisterInternalCall("KestoEngine.GUILayer::INTERNAL_CALL_HitTest", &GUILayer_INTERNAL_CALL_HitTest);
    RegisterInternalCall("KestoEngine.GUITexture::set_texture", &GUITexture_set_texture);
    RegisterInternalCall("KestoEngine.GUIText::set_text", &GUIText_set_text);
}
