#pragma once

#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraList.h"
#include "Kits/Lintra/LintraRegistration.h"
#include "ScriptingAPI/Text/TextRecords.h"

// What a graphic asks of the other components of its game object (metadata only: the
// implementations are called through LINTRA_INTERFACE_CALL on each component).
namespace KestoEngine
{
struct Material;
}

namespace KestoEngine::UI
{
// Replaces the material a graphic draws with.
struct IMaterialModifier : lintra::Object
{
    LINTRA_OBJECT(IMaterialModifier, lintra::Object)
    Material* GetModifiedMaterial(Material* baseMaterial);
};

// Changes the vertices a graphic made before they reach its canvas renderer.
struct IVertexModifier : lintra::Object
{
    LINTRA_OBJECT(IVertexModifier, lintra::Object)
    void ModifyVertices(lintra::List<UIVertex>* verts);
};

// Hears a graphic beside it switched on or off.
struct IGraphicEnabledDisabled : lintra::Object
{
    LINTRA_OBJECT(IGraphicEnabledDisabled, lintra::Object)
    void OnSiblingGraphicEnabledDisabled();
};

// Named by RegisterUISystem so that this file's registrations are linked in.
void LinkGraphicModifierClasses();
} // namespace KestoEngine::UI
