#pragma once

#include "Runtime/Renderers/MeshGeometry.h"

#include <cstdint>

// The shapes of the built-in mesh resources, generated in code: unit-sized, centred on the
// origin, with normals and one UV set.

struct BuiltinMeshShape
{
    const char* resourceName;
    uint32_t vertexCount;
    uint32_t triangleCount;
};

// One entry per built-in mesh resource name; null for a name that is not a built-in mesh.
const BuiltinMeshShape* FindBuiltinMeshShape(const char* resourceName);
// False for a name that is not a built-in mesh.
bool MakeBuiltinMeshGeometry(const char* resourceName, MeshGeometry& out);
// Lets the default resources writer fill the mesh rows with these shapes.
void InstallBuiltinMeshContent();
