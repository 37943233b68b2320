#include "ScriptingAPI/Terrain/TerrainData.h"

#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/InternalCallBinding.h"

namespace KestoEngine
{
// clang-format off
LINTRA_CLASS(TerrainData, "KestoEngine.dll", "KestoEngine", "TerrainData", Object, lintra::kClassPublic | lintra::kClassSealed)
    LINTRA_CTOR(ctor)
LINTRA_END()
// clang-format on

void LinkTerrainDataClasses()
{
}

void TerrainData::ctor()
{
    Object::ctor();
}

bool TerrainData::HasUser(GameObject* user)
{
    static int32_t (*s_Function)(TerrainData*, GameObject*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.TerrainData::HasUser(KestoEngine.GameObject)")(this, user) != 0;
}
} // namespace KestoEngine
