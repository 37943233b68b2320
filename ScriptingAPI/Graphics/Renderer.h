#pragma once

#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraRegistration.h"
#include "ScriptingAPI/Core/EngineObjects.h"
#include "ScriptingAPI/Math/Bounds.h"
#include "ScriptingAPI/Math/Color.h"

#include <cstdint>

namespace KestoEngine
{
struct Material;

// The scripts' face of every renderer: switching it, its materials (material and materials hand
// out the renderer's own copies, made on first access), its world bounds and sorting.
struct Renderer : Component
{
    LINTRA_OBJECT(Renderer, Component)
    void ctor();

    bool get_enabled();
    void set_enabled(bool value);
    Material* get_material();
    // Slot 0 takes the material (a renderer without slots gets one); null stores none.
    void set_material(Material* value);
    // As many slots as the array; a missing material stores none.
    void set_sharedMaterials(lintra::ArrayOf<Material*>* value);
    lintra::ArrayOf<Material*>* get_materials();
    Bounds get_bounds();
    int32_t get_sortingLayerID();
    int32_t get_sortingOrder();
};

// A strip of line segments drawn facing the camera.
struct LineRenderer : Renderer
{
    LINTRA_OBJECT(LineRenderer, Renderer)
    void ctor();

    // Colours are stored as bytes: each channel clamped to [0, 1] and rounded.
    void SetColors(Color start, Color end);
    static void INTERNAL_CALL_SetColors(LineRenderer* self, Color& start, Color& end);
};

void LinkRendererClasses();
} // namespace KestoEngine
