#include "Runtime/Bindings/CanvasRendererBindings.h"

#include "Kits/Lintra/LintraList.h"
#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Bindings/ScriptingObjectTo.h"
#include "Runtime/Text/Fonts/TextGenerator.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Text/TextRecords.h"

#include <algorithm>
#include <cstdint>

// The scripts' vertex and colour records are the engine's, byte for byte.
static_assert(sizeof(KestoEngine::UIVertex) == sizeof(UIVertex));
static_assert(sizeof(KestoEngine::Color) == sizeof(ColorRGBAf));

namespace
{
CanvasRenderer& SelfRenderer(ScriptingObject self)
{
    return *ScriptingObjectToCanvasRendererOrThrow(self);
}

void CanvasRenderer_INTERNAL_CALL_SetColor(ScriptingObject self, const ColorRGBAf* color)
{
    SelfRenderer(self).SetColor(*color);
}

ColorRGBAf CanvasRenderer_GetColor(ScriptingObject self)
{
    return SelfRenderer(self).GetColor();
}

void CanvasRenderer_set_isMask(ScriptingObject self, int32_t value)
{
    SelfRenderer(self).SetIsMask(value != 0);
}

void CanvasRenderer_SetMaterial(ScriptingObject self, ScriptingObject material, ScriptingObject texture)
{
    CanvasRenderer& renderer = SelfRenderer(self);
    renderer.SetMaterial(ScriptingObjectToMaterial(material), ScriptingObjectToTexture(texture));
}

void CanvasRenderer_SetVerticesInternal(ScriptingObject self, ScriptingObject vertices)
{
    CanvasRenderer& renderer = SelfRenderer(self);
    if (vertices == nullptr)
    {
        renderer.SetVertices(nullptr, 0);
        return;
    }
    // The list's own storage with its count; a count past the storage (a damaged list) is cut.
    auto* list = static_cast<lintra::List<KestoEngine::UIVertex>*>(vertices);
    const int32_t length = list->_items != nullptr ? list->_items->Length() : 0;
    const int32_t count = std::clamp(list->_size, 0, length);
    renderer.SetVertices(count > 0 ? reinterpret_cast<const UIVertex*>(list->_items->Elements()) : nullptr, count);
}

void CanvasRenderer_SetVerticesInternalArray(ScriptingObject self, ScriptingArray vertices, int32_t size)
{
    CanvasRenderer& renderer = SelfRenderer(self);
    const int32_t length = vertices != nullptr ? ScriptingArrayLength(vertices) : 0;
    const int32_t count = std::clamp(size, 0, length);
    const auto* first =
        count > 0 ? static_cast<const UIVertex*>(ScriptingArrayElementAddress(vertices, 0, sizeof(UIVertex))) : nullptr;
    renderer.SetVertices(first, count);
}

void CanvasRenderer_Clear(ScriptingObject self)
{
    SelfRenderer(self).Clear();
}

int32_t CanvasRenderer_get_absoluteDepth(ScriptingObject self)
{
    return SelfRenderer(self).GetAbsoluteDepth();
}
} // namespace

void RegisterCanvasRendererBindings()
{
    RegisterInternalCall("KestoEngine.CanvasRenderer::INTERNAL_CALL_SetColor", &CanvasRenderer_INTERNAL_CALL_SetColor);
    RegisterInternalCall("KestoEngine.CanvasRenderer::GetColor", &CanvasRenderer_GetColor);
    RegisterInternalCall("KestoEngine.CanvasRenderer::set_isMask", &CanvasRenderer_set_isMask);
    RegisterInternalCall("KestoEngine.CanvasRenderer::SetMaterial", &CanvasRenderer_SetMaterial);
    RegisterInternalCall("KestoEngine.CanvasRenderer::SetVerticesInternal", &CanvasRenderer_SetVerticesInternal);
    RegisterInternalCall("KestoEngine.CanvasRenderer::SetVerticesInternalArray",
                         &CanvasRenderer_SetVerticesInternalArray);
    RegisterInternalCall("KestoEngine.CanvasRenderer::Clear", &CanvasRenderer_Clear);
    RegisterInternalCall("KestoEngine.CanvasRenderer::get_absoluteDepth", &CanvasRenderer_get_absoluteDepth);
}
