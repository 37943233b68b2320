#include "Runtime/Bindings/RendererBindings.h"

#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Bindings/ScriptingObjectTo.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/ScriptComponentFunctions.h"
#include "Runtime/Renderers/GameObjectBounds.h"
#include "Runtime/Renderers/LineRenderer.h"
#include "Runtime/Renderers/Renderer.h"
#include "ScriptingAPI/Math/Bounds.h"

#include <cstdint>

namespace
{
Renderer& SelfRenderer(ScriptingObject self)
{
    return *ScriptingObjectToRendererOrThrow(self);
}

float Light_get_intensity(ScriptingObject self)
{
    return ScriptingObjectToLightOrThrow(self)->GetIntensity();
}

void Light_set_intensity(ScriptingObject self, float value)
{
    ScriptingObjectToLightOrThrow(self)->SetIntensity(value);
}

int32_t Renderer_get_enabled(ScriptingObject self)
{
    return SelfRenderer(self).GetEnabled() ? 1 : 0;
}

void Renderer_set_enabled(ScriptingObject self, int32_t value)
{
    SelfRenderer(self).SetEnabled(value != 0);
}

ScriptingObject Renderer_get_material(ScriptingObject self)
{
    return GetOrCreateScriptingWrapper(SelfRenderer(self).GetMaterialInstance(0));
}

// Slot 0 takes the material's ID unresolved; a missing material stores 0.
void Renderer_set_material(ScriptingObject self, ScriptingObject material)
{
    Renderer& renderer = SelfRenderer(self);
    if (renderer.GetMaterialCount() < 2)
        renderer.SetMaterialCount(1);
    renderer.SetMaterialPPtr(0, PPtr<Material>(ScriptingObjectToInstanceID(material)));
}

void Renderer_set_sharedMaterials(ScriptingObject self, ScriptingArray materials)
{
    Renderer& renderer = SelfRenderer(self);
    if (materials == nullptr)
        RaiseNullReferenceException("(null)");
    const int count = ScriptingArrayLength(materials);
    renderer.SetMaterialCount(count);
    for (int i = 0; i < count; ++i)
    {
        Object* resolved = DereferenceInstanceID(ScriptingObjectToInstanceID(ScriptingArrayGetObject(materials, i)));
        const bool isMaterial = resolved != nullptr && IsDerivedFromChecked(resolved->GetClassID(), Material::kClassID);
        renderer.SetMaterialPPtr(i, PPtr<Material>(isMaterial ? resolved->GetInstanceID() : 0));
    }
}

ScriptingArray Renderer_get_materials(ScriptingObject self)
{
    Renderer& renderer = SelfRenderer(self);
    MonoManager* manager = MonoManagerSingletonIfExists();
    ScriptingClass materialClass = manager != nullptr ? manager->ClassIDToScriptingClass(Material::kClassID) : nullptr;
    const int32_t count = renderer.GetMaterialCount();
    ScriptingArray array = ScriptingArrayNew(materialClass, count);
    for (int32_t i = 0; i < count; ++i)
        ScriptingArraySetObject(array, i, GetOrCreateScriptingWrapper(renderer.GetMaterialInstance(i)));
    return array;
}

KestoEngine::Bounds Renderer_get_bounds(ScriptingObject self)
{
    Renderer& renderer = SelfRenderer(self);
    GameObject* gameObject = renderer.GetGameObject();
    const AABB box = gameObject != nullptr ? GetGameObjectWorldAABBValue(*gameObject) : AABB::zero;
    KestoEngine::Bounds bounds;
    bounds.m_Center = KestoEngine::Vector3(box.m_Center.x, box.m_Center.y, box.m_Center.z);
    bounds.m_Extents = KestoEngine::Vector3(box.m_Extent.x, box.m_Extent.y, box.m_Extent.z);
    return bounds;
}

int32_t Renderer_get_sortingLayerID(ScriptingObject self)
{
    return static_cast<int32_t>(SelfRenderer(self).GetSortingLayerID());
}

int32_t Renderer_get_sortingOrder(ScriptingObject self)
{
    return SelfRenderer(self).GetSortingOrder();
}

void LineRenderer_INTERNAL_CALL_SetColors(ScriptingObject self, const ColorRGBAf* start, const ColorRGBAf* end)
{
    ScriptingObjectToLineRendererOrThrow(self)->SetColors(*start, *end);
}
} // namespace

void RegisterRendererBindings()
{
    RegisterInternalCall("KestoEngine.Light::get_intensity", &Light_get_intensity);
    RegisterInternalCall("KestoEngine.Light::set_intensity", &Light_set_intensity);
    RegisterInternalCall("KestoEngine.Renderer::get_enabled", &Renderer_get_enabled);
    RegisterInternalCall("KestoEngine.Renderer::set_enabled", &Renderer_set_enabled);
    RegisterInternalCall("KestoEngine.Renderer::get_material", &Renderer_get_material);
    RegisterInternalCall("KestoEngine.Renderer::set_material", &Renderer_set_material);
    RegisterInternalCall("KestoEngine.Renderer::set_sharedMaterials", &Renderer_set_sharedMaterials);
    RegisterInternalCall("KestoEngine.Renderer::get_materials", &Renderer_get_materials);
    RegisterInternalCall("KestoEngine.Renderer::get_bounds", &Renderer_get_bounds);
    RegisterInternalCall("KestoEngine.Renderer::get_sortingLayerID", &Renderer_get_sortingLayerID);
    RegisterInternalCall("KestoEngine.Renderer::get_sortingOrder", &Renderer_get_sortingOrder);
    RegisterInternalCall("KestoEngine.LineRenderer::INTERNAL_CALL_SetColors", &LineRenderer_INTERNAL_CALL_SetColors);
}
