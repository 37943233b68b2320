#include "ScriptingAPI/Terrain/TerrainCollider.h"

#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/InternalCallBinding.h"
#include "ScriptingAPI/Terrain/TerrainData.h"

namespace KestoEngine
{
// clang-format off
LINTRA_CLASS(TerrainCollider, "KestoEngine.dll", "KestoEngine", "TerrainCollider", Collider, lintra::kClassPublic | lintra::kClassSealed)
    LINTRA_CTOR(ctor)
    LINTRA_METHOD(set_terrainData, lintra::kMethodPublic)
LINTRA_END()
// clang-format on

void LinkTerrainColliderClasses()
{
}

void TerrainCollider::ctor()
{
    Collider::ctor();
}

void TerrainCollider::set_terrainData(TerrainData* value)
{
    static void (*s_Function)(TerrainCollider*, TerrainData*) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.TerrainCollider::set_terrainData(KestoEngine.TerrainData)")(
        lintra::NotNull(this), value);
}
} // namespace KestoEngine
