#pragma once

#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraList.h"
#include "Kits/Lintra/LintraRegistration.h"

// The stencil-testing copies of the materials that masked graphics draw with, one per base
// material and reference value, shared by every graphic that asks for the same pair and
// destroyed when the last of them gives it back.
namespace KestoEngine
{
struct Material;
}

namespace KestoEngine::UI
{
struct StencilMaterial : lintra::Object
{
    LINTRA_OBJECT(StencilMaterial, lintra::Object)

    struct MatEntry : lintra::Object
    {
        LINTRA_OBJECT(MatEntry, lintra::Object)
        Material* baseMat;
        Material* customMat;
        int32_t count;
        int32_t stencilID;
    };

    static lintra::List<MatEntry*>* m_List;

    static void cctor();
    // Null for a reference below 1, a missing base, or a base whose shader has no "_Stencil"
    // (warned about on every call); each non-null answer needs one Remove.
    static Material* Add(Material* baseMat, int32_t stencilID);
    // Ignores a material it does not hold, and a null or destroyed one.
    static void Remove(Material* customMat);
};

// Named by RegisterUISystem so that this file's registrations are linked in.
void LinkStencilMaterialClasses();
} // namespace KestoEngine::UI
