#pragma once

#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraRegistration.h"
#include "ScriptingAPI/Core/Object.h"

namespace KestoEngine
{
// A mesh asset as scripts hold it: what Resources.GetBuiltinResource(typeof(Mesh), ...)
// answers. The members that set its vertices, indices and sub-meshes come with the mesh's
// internal calls.
struct Mesh : Object
{
    LINTRA_OBJECT(Mesh, Object)
};

void LinkMeshClasses();
} // namespace KestoEngine
