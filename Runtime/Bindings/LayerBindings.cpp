#include "Runtime/Bindings/LayerBindings.h"

#include "Kits/ClassLibrary/System/String.h"
#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Objects/TagRegistry.h"

#include <cstdint>

namespace
{
lintra::String* LayerMask_LayerToName(int32_t layer)
{
    // The registry reports an index outside 0..31 (negative ones wrap above 31).
    return System::StringMembers::FromUTF8(GetLayerName(static_cast<uint32_t>(layer)));
}

int32_t LayerMask_NameToLayer(lintra::String* name)
{
    if (name == nullptr)
        return -1;
    return FindLayerByName(System::StringMembers::ToUTF8(name));
}
} // namespace

void RegisterLayerBindings()
{
    RegisterInternalCall("KestoEngine.LayerMask::LayerToName", &LayerMask_LayerToName);
    RegisterInternalCall("KestoEngine.LayerMask::NameToLayer", &LayerMask_NameToLayer);
}
