#include "ScriptingAPI/Terrain/TerrainEnums.h"

#include "Kits/ClassLibrary/System/Enum.h"
#include "Kits/Lintra/LintraRegistration.h"

namespace KestoEngine
{
static const lintra::ClassDefinition& s_TerrainChangedFlags = lintra::DefineValueType<TerrainChangedFlags>(
    "KestoEngine.dll", "KestoEngine", "TerrainChangedFlags", lintra::kClassPublic, nullptr, lintra::EnumBaseClass());
static const lintra::ClassDefinition& s_TerrainRenderFlags = lintra::DefineValueType<TerrainRenderFlags>(
    "KestoEngine.dll", "KestoEngine", "TerrainRenderFlags", lintra::kClassPublic, nullptr, lintra::EnumBaseClass());

static const bool s_TerrainChangedFlagsNames = System::EnumMembers::DefineNames<TerrainChangedFlags>(
    {{"NoChange", TerrainChangedFlags::NoChange},
     {"Heightmap", TerrainChangedFlags::Heightmap},
     {"TreeInstances", TerrainChangedFlags::TreeInstances},
     {"DelayedHeightmapUpdate", TerrainChangedFlags::DelayedHeightmapUpdate},
     {"FlushEverythingImmediately", TerrainChangedFlags::FlushEverythingImmediately},
     {"RemoveDirtyDetailsImmediately", TerrainChangedFlags::RemoveDirtyDetailsImmediately},
     {"WillBeDestroyed", TerrainChangedFlags::WillBeDestroyed}},
    true);
static const bool s_TerrainRenderFlagsNames = System::EnumMembers::DefineNames<TerrainRenderFlags>(
    {{"heightmap", TerrainRenderFlags::heightmap},
     {"trees", TerrainRenderFlags::trees},
     {"details", TerrainRenderFlags::details},
     {"all", TerrainRenderFlags::all}},
    true);

void LinkTerrainEnumClasses()
{
}
} // namespace KestoEngine
