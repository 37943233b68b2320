#include "ScriptingAPI/Web/CacheIndex.h"

#include "Kits/Lintra/LintraRegistration.h"

namespace KestoEngine
{
// clang-format off
LINTRA_STRUCT(CacheIndex, "KestoEngine.dll", "KestoEngine", "CacheIndex", lintra::kClassPublic)
    LINTRA_FIELD(name, lintra::kFieldPublic)
    LINTRA_FIELD(bytesUsed, lintra::kFieldPublic)
    LINTRA_FIELD(expires, lintra::kFieldPublic)
LINTRA_STRUCT_END()
// clang-format on

void LinkCacheIndexClasses()
{
}
} // namespace KestoEngine
