#pragma once

#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraList.h"
#include "Kits/Lintra/LintraRegistration.h"
#include "ScriptingAPI/Core/EngineObjects.h"
#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Text/TextRecords.h"

#include <cstdint>

// KestoEngine.CanvasRenderer as scripts hold it: the geometry of one UI element handed to the
// engine, which batches it into its canvas. Every member forwards to one internal call; the
// vertex setters first refuse more vertices than a 16-bit index reaches.
namespace KestoEngine
{
struct Material;
struct Texture;

struct CanvasRenderer : Component
{
    LINTRA_OBJECT(CanvasRenderer, Component)

    static constexpr int32_t kMaxVertices = 65535;

    void ctor();

    void SetColor(Color color);
    Color GetColor();
    void set_isMask(bool value);
    void SetMaterial(Material* material, Texture* texture);
    // More than 65535 vertices log a warning with the renderer as context; the list is then
    // emptied (the array handed over with size 0), so the element draws nothing.
    void SetVertices(lintra::List<UIVertex>* vertices);
    void SetVertices(lintra::ArrayOf<UIVertex>* vertices, int32_t size);
    void Clear();
    int32_t get_absoluteDepth();

    static void INTERNAL_CALL_SetColor(CanvasRenderer* self, Color* color);

    // The internal-call wrappers (private to scripts).
    void SetVerticesInternal(lintra::Object* vertices);
    void SetVerticesInternalArray(lintra::ArrayOf<UIVertex>* vertices, int32_t size);
    void WarnTooManyVertices();
};

void LinkCanvasRendererClasses();
} // namespace KestoEngine
