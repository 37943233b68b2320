#pragma once

#include "Runtime/Objects/ClassType.h"
#include "Runtime/Renderers/Mesh.h"

// The renderers library's classes: the mesh. Registered after the camera library's.

template <>
struct ClassType<Mesh::kClassID>
{
    using type = Mesh;
};

void RegisterRendererClasses();
