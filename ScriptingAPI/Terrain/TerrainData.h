#pragma once

#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraRegistration.h"
#include "ScriptingAPI/Core/Object.h"

namespace KestoEngine
{
struct GameObject;

// KestoEngine.TerrainData: the terrain asset (heights, textures, details and trees) as scripts
// hold it.
struct TerrainData : Object
{
    LINTRA_OBJECT(TerrainData, Object)
    void ctor();
    // Whether the game object is among the asset's users (the terrains that draw it); a missing
    // asset raises System.NullReferenceException.
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, bool, HasUser, GameObject* user)
};

// Named by the scripting API's registration so that this file's registrations are linked in.
void LinkTerrainDataClasses();
} // namespace KestoEngine
