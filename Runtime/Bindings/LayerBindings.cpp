#include "Runtime/Bindings/LayerBindings.h"

#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraInternalCalls.h"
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
    lintra::runtime_api_add_internal_call("KestoEngine.LayerMask::LayerToName",
                                          reinterpret_cast<const void*>(&LayerMask_LayerToName));
    lintra::runtime_api_add_internal_call("KestoEngine.LayerMask::NameToLayer",
                                          reinterpret_cast<const void*>(&LayerMask_NameToLayer));
}
