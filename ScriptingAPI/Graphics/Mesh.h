#pragma once

#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraRegistration.h"
#include "ScriptingAPI/Core/EngineObjects.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Math/Color32.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "ScriptingAPI/Math/Vector4.h"

#include <cstdint>

namespace KestoEngine
{
// A mesh as scripts hold it: built-in meshes, the meshes of filters, and meshes scripts make
// with `new Mesh()` and fill. The arrays go to the engine as they are (no copy); a mesh that
// was not kept readable refuses them with a logged error.
struct Mesh : Object
{
    LINTRA_OBJECT(Mesh, Object)

    void ctor();
    static void Internal_Create(Mesh* mono);

    // Keeps the vertex layout.
    void Clear();
    void Clear(bool keepVertexLayout);
    void set_vertices(lintra::ArrayOf<Vector3>* value);
    void set_normals(lintra::ArrayOf<Vector3>* value);
    void set_tangents(lintra::ArrayOf<Vector4>* value);
    void set_uv(lintra::ArrayOf<Vector2>* value);
    void set_colors(lintra::ArrayOf<Color>* value);
    void set_colors32(lintra::ArrayOf<Color32>* value);
    // Leaves one sub-mesh holding the triangles.
    void set_triangles(lintra::ArrayOf<int32_t>* value);
    void SetTriangles(lintra::ArrayOf<int32_t>* triangles, int32_t submesh);
    void set_subMeshCount(int32_t value);
    void MarkDynamic();
};

// The component that gives its game object's mesh renderer a mesh.
struct MeshFilter : Component
{
    LINTRA_OBJECT(MeshFilter, Component)

    void ctor();
    void set_mesh(Mesh* value);
    Mesh* get_sharedMesh();
    void set_sharedMesh(Mesh* value);
};

void LinkMeshClasses();
} // namespace KestoEngine
