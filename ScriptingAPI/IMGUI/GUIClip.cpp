#include "ScriptingAPI/IMGUI/GUIClip.h"

#include "ScriptingAPI/Core/InternalCallBinding.h"

namespace KestoEngine
{
// clang-format off
LINTRA_CLASS(GUIClip, "KestoEngine.dll", "KestoEngine", "GUIClip", lintra::Object, lintra::kClassNotPublic | lintra::kClassSealed)
    LINTRA_METHOD(Push, lintra::kMethodPublic)
    LINTRA_METHOD(Pop, lintra::kMethodPublic)
LINTRA_END()
// clang-format on

void LinkGUIClipClasses()
{
}

void GUIClip::Push(Rect screenRect, Vector2 scrollOffset, Vector2 renderOffset, bool resetOffset)
{
    static void (*s_Function)(Rect*, Vector2*, Vector2*, int32_t) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.GUIClip::INTERNAL_CALL_Push(KestoEngine.Rect&,KestoEngine.Vector2&,"
                                 "KestoEngine.Vector2&,System.Boolean)")(&screenRect, &scrollOffset, &renderOffset,
                                                                        resetOffset ? 1 : 0);
}

void GUIClip::Pop()
{
    static void (*s_Function)() = nullptr;
    BindInternalCall(s_Function, "KestoEngine.GUIClip::Pop()")();
}
} // namespace KestoEngine
