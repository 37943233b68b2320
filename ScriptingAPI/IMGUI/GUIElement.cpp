#include "ScriptingAPI/IMGUI/GUIElement.h"

#include "ScriptingAPI/Core/InternalCallBinding.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/Texture2D.h"

namespace KestoEngine
{
// clang-format off
LINTRA_CLASS(GUIElement, "KestoEngine.dll", "KestoEngine", "GUIElement", Behaviour, lintra::kClassPublic)
    LINTRA_METHOD_OVERLOAD(HitTest, bool (Self::*)(Vector3), lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(HitTest, bool (Self::*)(Vector3, Camera*), lintra::kMethodPublic)
LINTRA_END()
LINTRA_CLASS(GUILayer, "KestoEngine.dll", "KestoEngine", "GUILayer", Behaviour, lintra::kClassPublic | lintra::kClassSealed)
    LINTRA_METHOD(HitTest, lintra::kMethodPublic)
LINTRA_END()
LINTRA_CLASS(GUITexture, "KestoEngine.dll", "KestoEngine", "GUITexture", GUIElement, lintra::kClassPublic | lintra::kClassSealed)
    LINTRA_METHOD(set_texture, lintra::kMethodPublic)
LINTRA_END()
LINTRA_CLASS(GUIText, "KestoEngine.dll", "KestoEngine", "GUIText", GUIElement, lintra::kClassPublic | lintra::kClassSealed)
    LINTRA_METHOD(set_text, lintra::kMethodPublic)
LINTRA_END()
// clang-format on

void LinkGUIElementClasses()
{
}

bool GUIElement::HitTest(Vector3 screenPosition)
{
    return HitTest(screenPosition, nullptr);
}

bool GUIElement::HitTest(Vector3 screenPosition, Camera* camera)
{
    return INTERNAL_CALL_HitTest(this, screenPosition, camera);
}

bool GUIElement::INTERNAL_CALL_HitTest(GUIElement* self, Vector3& screenPosition, Camera* camera)
{
    static int32_t (*s_Function)(GUIElement*, Vector3*, Camera*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.GUIElement::INTERNAL_CALL_HitTest(KestoEngine.GUIElement,"
                                        "KestoEngine.Vector3&,KestoEngine.Camera)")(self, &screenPosition, camera) != 0;
}

GUIElement* GUILayer::HitTest(Vector3 screenPosition)
{
    return INTERNAL_CALL_HitTest(this, screenPosition);
}

GUIElement* GUILayer::INTERNAL_CALL_HitTest(GUILayer* self, Vector3& screenPosition)
{
    static GUIElement* (*s_Function)(GUILayer*, Vector3*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.GUILayer::INTERNAL_CALL_HitTest(KestoEngine.GUILayer,"
                                        "KestoEngine.Vector3&)")(self, &screenPosition);
}

void GUITexture::set_texture(Texture* value)
{
    static void (*s_Function)(GUITexture*, Texture*) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.GUITexture::set_texture(KestoEngine.Texture)")(this, value);
}

void GUIText::set_text(lintra::String* value)
{
    static void (*s_Function)(GUIText*, lintra::String*) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.GUIText::set_text(System.String)")(this, value);
}
} // namespace KestoEngine
