#include "ScriptingAPI/Graphics/Renderer.h"

#include "ScriptingAPI/Core/InternalCallBinding.h"
#include "ScriptingAPI/Graphics/Material.h"

namespace KestoEngine
{
// clang-format off
LINTRA_CLASS(Renderer, "KestoEngine.dll", "KestoEngine", "Renderer", Component, lintra::kClassPublic)
    LINTRA_CTOR(ctor)
    LINTRA_METHOD(get_enabled, lintra::kMethodPublic)
    LINTRA_METHOD(set_enabled, lintra::kMethodPublic)
    LINTRA_METHOD(get_material, lintra::kMethodPublic)
    LINTRA_METHOD(set_material, lintra::kMethodPublic)
    LINTRA_METHOD(set_sharedMaterials, lintra::kMethodPublic)
    LINTRA_METHOD(get_materials, lintra::kMethodPublic)
    LINTRA_METHOD(get_bounds, lintra::kMethodPublic)
    LINTRA_METHOD(get_sortingLayerID, lintra::kMethodPublic)
    LINTRA_METHOD(get_sortingOrder, lintra::kMethodPublic)
LINTRA_END()

LINTRA_CLASS(LineRenderer, "KestoEngine.dll", "KestoEngine", "LineRenderer", Renderer, lintra::kClassPublic | lintra::kClassSealed)
    LINTRA_CTOR(ctor)
    LINTRA_METHOD(SetColors, lintra::kMethodPublic)
    LINTRA_METHOD(INTERNAL_CALL_SetColors, lintra::kMethodPrivate)
LINTRA_END()
// clang-format on

void LinkRendererClasses()
{
}

void Renderer::ctor()
{
}

bool Renderer::get_enabled()
{
    static int32_t (*s_Function)(Renderer*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Renderer::get_enabled()")(lintra::NotNull(this)) != 0;
}

void Renderer::set_enabled(bool value)
{
    static void (*s_Function)(Renderer*, int32_t) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.Renderer::set_enabled(System.Boolean)")(lintra::NotNull(this),
                                                                                       value ? 1 : 0);
}

Material* Renderer::get_material()
{
    static Material* (*s_Function)(Renderer*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Renderer::get_material()")(lintra::NotNull(this));
}

void Renderer::set_material(Material* value)
{
    static void (*s_Function)(Renderer*, Material*) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.Renderer::set_material(KestoEngine.Material)")(lintra::NotNull(this),
                                                                                             value);
}

void Renderer::set_sharedMaterials(lintra::ArrayOf<Material*>* value)
{
    static void (*s_Function)(Renderer*, lintra::ArrayOf<Material*>*) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.Renderer::set_sharedMaterials(KestoEngine.Material[])")(
        lintra::NotNull(this), value);
}

lintra::ArrayOf<Material*>* Renderer::get_materials()
{
    // Named first, so that the engine's array is built as Material[].
    lintra::RegisterArrayTypeOf<Material*>();
    static lintra::ArrayOf<Material*>* (*s_Function)(Renderer*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Renderer::get_materials()")(lintra::NotNull(this));
}

Bounds Renderer::get_bounds()
{
    static Bounds (*s_Function)(Renderer*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Renderer::get_bounds()")(lintra::NotNull(this));
}

int32_t Renderer::get_sortingLayerID()
{
    static int32_t (*s_Function)(Renderer*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Renderer::get_sortingLayerID()")(lintra::NotNull(this));
}

int32_t Renderer::get_sortingOrder()
{
    static int32_t (*s_Function)(Renderer*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Renderer::get_sortingOrder()")(lintra::NotNull(this));
}

void LineRenderer::ctor()
{
}

void LineRenderer::SetColors(Color start, Color end)
{
    INTERNAL_CALL_SetColors(this, start, end);
}

void LineRenderer::INTERNAL_CALL_SetColors(LineRenderer* self, Color& start, Color& end)
{
    static void (*s_Function)(LineRenderer*, Color*, Color*) = nullptr;
    BindInternalCall(s_Function,
                     "KestoEngine.LineRenderer::INTERNAL_CALL_SetColors(KestoEngine.LineRenderer,KestoEngine.Color&,"
                     "KestoEngine.Color&)")(self, &start, &end);
}
} // namespace KestoEngine
