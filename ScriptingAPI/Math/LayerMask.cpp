#include "ScriptingAPI/Math/LayerMask.h"

#include "Kits/Lintra/LintraException.h"
#include "Kits/Lintra/LintraRegistration.h"
#include "ScriptingAPI/Math/ValueTypeSupport.h"

namespace KestoEngine
{
// clang-format off
LINTRA_STRUCT(LayerMask, "KestoEngine.dll", "KestoEngine", "LayerMask", lintra::kClassPublic | lintra::kClassSerializable)
    LINTRA_FIELD(m_Mask, lintra::kFieldPrivate)
LINTRA_STRUCT_END()
// clang-format on

lintra::String* LayerMask::LayerToName(int32_t layer)
{
    using Function = lintra::String* (*)(int32_t);
    static Function s_Function = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.LayerMask::LayerToName(System.Int32)")(layer);
}

int32_t LayerMask::NameToLayer(lintra::String* layerName)
{
    using Function = int32_t (*)(lintra::String*);
    static Function s_Function = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.LayerMask::NameToLayer(System.String)")(layerName);
}

int32_t LayerMask::GetMask(lintra::ArrayOf<lintra::String*>* layerNames)
{
    if (layerNames == nullptr)
        lintra::RaiseNullReference();
    uint32_t mask = 0;
    for (int32_t i = 0; i < layerNames->Length(); ++i)
    {
        // Layer 0 is a layer like any other, and a name of no layer (-1) must not become bit 31.
        const int32_t layer = NameToLayer(layerNames->Elements()[i]);
        if (layer >= 0 && layer < 32)
            mask |= 1u << layer;
    }
    return static_cast<int32_t>(mask);
}
} // namespace KestoEngine
