#include "ScriptingAPI/Canvas/CanvasRenderer.h"

#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraCast.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/InternalCallBinding.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Texture2D.h"

namespace KestoEngine
{
// clang-format off
LINTRA_CLASS(CanvasRenderer, "KestoEngine.dll", "KestoEngine", "CanvasRenderer", Component, lintra::kClassPublic | lintra::kClassSealed)
    LINTRA_CTOR(ctor)
    LINTRA_METHOD(SetColor, lintra::kMethodPublic)
    LINTRA_METHOD(GetColor, lintra::kMethodPublic)
    LINTRA_METHOD(set_isMask, lintra::kMethodPublic)
    LINTRA_METHOD(SetMaterial, lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(SetVertices, void (Self::*)(lintra::List<UIVertex>*), lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(SetVertices, void (Self::*)(lintra::ArrayOf<UIVertex>*, int32_t), lintra::kMethodPublic)
    LINTRA_METHOD(Clear, lintra::kMethodPublic)
    LINTRA_METHOD(get_absoluteDepth, lintra::kMethodPublic)
    LINTRA_METHOD(INTERNAL_CALL_SetColor, lintra::kMethodPrivate)
    LINTRA_METHOD(SetVerticesInternal, lintra::kMethodPrivate)
    LINTRA_METHOD(SetVerticesInternalArray, lintra::kMethodPrivate)
LINTRA_END()
// clang-format on

void LinkCanvasRendererClasses()
{
}

void CanvasRenderer::ctor()
{
}

void CanvasRenderer::INTERNAL_CALL_SetColor(CanvasRenderer* self, Color* color)
{
    static void (*s_Function)(CanvasRenderer*, Color*) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.CanvasRenderer::INTERNAL_CALL_SetColor(KestoEngine.CanvasRenderer,KestoEngine.Color&)")(
        lintra::NotNull(self), color);
}

void CanvasRenderer::SetColor(Color color)
{
    INTERNAL_CALL_SetColor(this, &color);
}

Color CanvasRenderer::GetColor()
{
    static Color (*s_Function)(CanvasRenderer*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.CanvasRenderer::GetColor()")(lintra::NotNull(this));
}

void CanvasRenderer::set_isMask(bool value)
{
    static void (*s_Function)(CanvasRenderer*, int32_t) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.CanvasRenderer::set_isMask(System.Boolean)")(lintra::NotNull(this), value ? 1 : 0);
}

void CanvasRenderer::SetMaterial(Material* material, Texture* texture)
{
    static void (*s_Function)(CanvasRenderer*, Material*, Texture*) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.CanvasRenderer::SetMaterial(KestoEngine.Material,KestoEngine.Texture)")(
        this, material, texture);
}

void CanvasRenderer::WarnTooManyVertices()
{
    lintra::String* text = System::StringMembers::Format(
        lintra::NewStringUTF8("Number of vertices set exceeds {0}, rendering of this element will be skipped"),
        lintra::BoxValue(kMaxVertices));
    Debug::LogWarning(text, this);
}

void CanvasRenderer::SetVertices(lintra::List<UIVertex>* vertices)
{
    if (lintra::NotNull(vertices)->get_Count() > kMaxVertices)
    {
        WarnTooManyVertices();
        vertices->Clear();
    }
    SetVerticesInternal(vertices);
}

void CanvasRenderer::SetVertices(lintra::ArrayOf<UIVertex>* vertices, int32_t size)
{
    if (size > kMaxVertices)
    {
        WarnTooManyVertices();
        size = 0;
    }
    SetVerticesInternalArray(vertices, size);
}

void CanvasRenderer::SetVerticesInternal(lintra::Object* vertices)
{
    static void (*s_Function)(CanvasRenderer*, lintra::Object*) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.CanvasRenderer::SetVerticesInternal(System.Object)")(lintra::NotNull(this), vertices);
}

void CanvasRenderer::SetVerticesInternalArray(lintra::ArrayOf<UIVertex>* vertices, int32_t size)
{
    static void (*s_Function)(CanvasRenderer*, lintra::ArrayOf<UIVertex>*, int32_t) = nullptr;
    BindInternalCall(s_Function,
                     "KestoEngine.CanvasRenderer::SetVerticesInternalArray(KestoEngine.UIVertex[],System.Int32)")(
        this, vertices, size);
}

void CanvasRenderer::Clear()
{
    static void (*s_Function)(CanvasRenderer*) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.CanvasRenderer::Clear()")(lintra::NotNull(this));
}

int32_t CanvasRenderer::get_absoluteDepth()
{
    static int32_t (*s_Function)(CanvasRenderer*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.CanvasRenderer::get_absoluteDepth()")(lintra::NotNull(this));
}
} // namespace KestoEngine
