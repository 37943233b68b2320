#include "ScriptingAPI/Canvas/Canvas.h"

#include "Kits/Lintra/LintraCast.h"
#include "ScriptingAPI/Core/InternalCallBinding.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/Material.h"

namespace KestoEngine
{
Canvas::WillRenderCanvases* Canvas::willRenderCanvases = nullptr;

// clang-format off
LINTRA_CLASS(ICanvasRaycastFilter, "KestoEngine.dll", "KestoEngine", "ICanvasRaycastFilter", lintra::Object,
             lintra::kClassPublic | lintra::kClassInterface | lintra::kClassAbstract)
    LINTRA_INTERFACE_METHOD(IsRaycastLocationValid)
LINTRA_END()
LINTRA_CLASS(Canvas, "KestoEngine.dll", "KestoEngine", "Canvas", Behaviour, lintra::kClassPublic | lintra::kClassSealed)
    LINTRA_STATIC_FIELD(willRenderCanvases, lintra::kFieldPrivate)
    LINTRA_CTOR(ctor)
    LINTRA_METHOD(get_renderMode, lintra::kMethodPublic)
    LINTRA_METHOD(get_isRootCanvas, lintra::kMethodPublic)
    LINTRA_METHOD(get_worldCamera, lintra::kMethodPublic)
    LINTRA_METHOD(get_scaleFactor, lintra::kMethodPublic)
    LINTRA_METHOD(set_scaleFactor, lintra::kMethodPublic)
    LINTRA_METHOD(get_referencePixelsPerUnit, lintra::kMethodPublic)
    LINTRA_METHOD(set_referencePixelsPerUnit, lintra::kMethodPublic)
    LINTRA_METHOD(get_pixelPerfect, lintra::kMethodPublic)
    LINTRA_METHOD(get_renderOrder, lintra::kMethodPublic)
    LINTRA_METHOD(get_sortingOrder, lintra::kMethodPublic)
    LINTRA_METHOD(get_sortingLayerID, lintra::kMethodPublic)
    LINTRA_METHOD(GetDefaultCanvasMaterial, lintra::kMethodPublic)
    LINTRA_METHOD(GetDefaultCanvasTextMaterial, lintra::kMethodPublic)
    LINTRA_METHOD(add_willRenderCanvases, lintra::kMethodPublic)
    LINTRA_METHOD(remove_willRenderCanvases, lintra::kMethodPublic)
    LINTRA_METHOD(SendWillRenderCanvases, lintra::kMethodPrivate)
    LINTRA_METHOD(ForceUpdateCanvases, lintra::kMethodPublic)
LINTRA_END()
LINTRA_CLASS(Canvas::WillRenderCanvases, "KestoEngine.dll", "KestoEngine", "Canvas/WillRenderCanvases", System::MulticastDelegate, lintra::kClassPublic | lintra::kClassSealed)
    LINTRA_METHOD(Invoke, lintra::kMethodPublic | lintra::kMethodVirtual)
LINTRA_END()
LINTRA_CLASS(CanvasGroup, "KestoEngine.dll", "KestoEngine", "CanvasGroup", Component, lintra::kClassPublic | lintra::kClassSealed)
    LINTRA_IMPLEMENTS(ICanvasRaycastFilter)
    LINTRA_CTOR(ctor)
    LINTRA_METHOD(get_interactable, lintra::kMethodPublic)
    LINTRA_METHOD(get_blocksRaycasts, lintra::kMethodPublic)
    LINTRA_METHOD(get_ignoreParentGroups, lintra::kMethodPublic)
    LINTRA_METHOD(IsRaycastLocationValid, lintra::kMethodPublic | lintra::kMethodVirtual)
LINTRA_END()
// clang-format on

void LinkCanvasClasses()
{
}

namespace
{
template <class Result, class Self>
Result CallGetter(Self* self, Result (*&cache)(Self*), const char* signature)
{
    return BindInternalCall(cache, signature)(lintra::NotNull(self));
}

bool CallFlag(Canvas* self, int32_t (*&cache)(Canvas*), const char* signature)
{
    return BindInternalCall(cache, signature)(lintra::NotNull(self)) != 0;
}

bool CallGroupFlag(CanvasGroup* self, const char* signature, int32_t (*&cache)(CanvasGroup*))
{
    return BindInternalCall(cache, signature)(lintra::NotNull(self)) != 0;
}
} // namespace

// Interface methods are metadata only; the body exists for the C++ declaration.
bool ICanvasRaycastFilter::IsRaycastLocationValid(Vector2, Camera*)
{
    return false;
}

void Canvas::ctor()
{
}

RenderMode Canvas::get_renderMode()
{
    static int32_t (*s_Function)(Canvas*) = nullptr;
    return static_cast<RenderMode>(CallGetter(this, s_Function, "KestoEngine.Canvas::get_renderMode()"));
}

bool Canvas::get_isRootCanvas()
{
    static int32_t (*s_Function)(Canvas*) = nullptr;
    return CallFlag(this, s_Function, "KestoEngine.Canvas::get_isRootCanvas()");
}

Camera* Canvas::get_worldCamera()
{
    static Camera* (*s_Function)(Canvas*) = nullptr;
    return CallGetter(this, s_Function, "KestoEngine.Canvas::get_worldCamera()");
}

float Canvas::get_scaleFactor()
{
    static float (*s_Function)(Canvas*) = nullptr;
    return CallGetter(this, s_Function, "KestoEngine.Canvas::get_scaleFactor()");
}

void Canvas::set_scaleFactor(float value)
{
    static void (*s_Function)(Canvas*, float) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.Canvas::set_scaleFactor(System.Single)")(lintra::NotNull(this), value);
}

float Canvas::get_referencePixelsPerUnit()
{
    static float (*s_Function)(Canvas*) = nullptr;
    return CallGetter(this, s_Function, "KestoEngine.Canvas::get_referencePixelsPerUnit()");
}

void Canvas::set_referencePixelsPerUnit(float value)
{
    static void (*s_Function)(Canvas*, float) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.Canvas::set_referencePixelsPerUnit(System.Single)")(lintra::NotNull(this),
                                                                                                   value);
}

bool Canvas::get_pixelPerfect()
{
    static int32_t (*s_Function)(Canvas*) = nullptr;
    return CallFlag(this, s_Function, "KestoEngine.Canvas::get_pixelPerfect()");
}

int32_t Canvas::get_renderOrder()
{
    static int32_t (*s_Function)(Canvas*) = nullptr;
    return CallGetter(this, s_Function, "KestoEngine.Canvas::get_renderOrder()");
}

int32_t Canvas::get_sortingOrder()
{
    static int32_t (*s_Function)(Canvas*) = nullptr;
    return CallGetter(this, s_Function, "KestoEngine.Canvas::get_sortingOrder()");
}

int32_t Canvas::get_sortingLayerID()
{
    static int32_t (*s_Function)(Canvas*) = nullptr;
    return CallGetter(this, s_Function, "KestoEngine.Canvas::get_sortingLayerID()");
}

Material* Canvas::GetDefaultCanvasMaterial()
{
    static Material* (*s_Function)() = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Canvas::GetDefaultCanvasMaterial()")();
}

Material* Canvas::GetDefaultCanvasTextMaterial()
{
    static Material* (*s_Function)() = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Canvas::GetDefaultCanvasTextMaterial()")();
}

void Canvas::add_willRenderCanvases(WillRenderCanvases* value)
{
    willRenderCanvases = lintra::Cast<WillRenderCanvases>(System::Delegate::Combine(willRenderCanvases, value));
}

void Canvas::remove_willRenderCanvases(WillRenderCanvases* value)
{
    willRenderCanvases = lintra::Cast<WillRenderCanvases>(System::Delegate::Remove(willRenderCanvases, value));
}

void Canvas::SendWillRenderCanvases()
{
    if (willRenderCanvases != nullptr)
        willRenderCanvases->Invoke();
}

void Canvas::ForceUpdateCanvases()
{
    SendWillRenderCanvases();
}

void CanvasGroup::ctor()
{
}

bool CanvasGroup::get_interactable()
{
    static int32_t (*s_Function)(CanvasGroup*) = nullptr;
    return CallGroupFlag(this, "KestoEngine.CanvasGroup::get_interactable()", s_Function);
}

bool CanvasGroup::get_blocksRaycasts()
{
    static int32_t (*s_Function)(CanvasGroup*) = nullptr;
    return CallGroupFlag(this, "KestoEngine.CanvasGroup::get_blocksRaycasts()", s_Function);
}

bool CanvasGroup::get_ignoreParentGroups()
{
    static int32_t (*s_Function)(CanvasGroup*) = nullptr;
    return CallGroupFlag(this, "KestoEngine.CanvasGroup::get_ignoreParentGroups()", s_Function);
}

bool CanvasGroup::IsRaycastLocationValid(Vector2, Camera*)
{
    return get_blocksRaycasts();
}
} // namespace KestoEngine
