#include "Runtime/Bindings/MeshBindings.h"

#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Bindings/ScriptingObjectTo.h"
#include "Runtime/Objects/ScriptComponentFunctions.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Renderers/Mesh.h"
#include "Runtime/Renderers/MeshFilter.h"
#include "Runtime/Renderers/MeshScripting.h"

#include <cstdint>

namespace
{
// Managed arrays are read in place: the engine gets the first element and the length.
template <class Element>
const Element* MeshArrayElements(ScriptingArray array)
{
    if (array == nullptr || ScriptingArrayLength(array) == 0)
        return nullptr;
    return static_cast<const Element*>(ScriptingArrayElementAddress(array, 0, sizeof(Element)));
}

int32_t MeshArrayLength(ScriptingArray array)
{
    return array != nullptr ? ScriptingArrayLength(array) : 0;
}

Mesh& SelfMesh(ScriptingObject self)
{
    return *ScriptingObjectToMeshOrThrow(self);
}

void MeshFilter_set_mesh(ScriptingObject self, ScriptingObject mesh)
{
    MeshFilter* filter = ScriptingObjectToMeshFilterOrThrow(self);
    Mesh* resolved = ScriptingObjectToMesh(mesh);
    filter->SetSharedMesh(PPtr<Mesh>(resolved != nullptr ? resolved->GetInstanceID() : 0));
}

void MeshFilter_set_sharedMesh(ScriptingObject self, ScriptingObject mesh)
{
    ScriptingObjectToMeshFilterOrThrow(self)->SetSharedMesh(PPtr<Mesh>(ScriptingObjectToInstanceID(mesh)));
}

ScriptingObject MeshFilter_get_sharedMesh(ScriptingObject self)
{
    return GetOrCreateScriptingWrapper(ScriptingObjectToMeshFilterOrThrow(self)->GetSharedMesh());
}

void Mesh_Internal_Create(ScriptingObject self)
{
    if (self == nullptr)
        RaiseNullReferenceException("%s", "");
    MeshScriptingCreate(self);
}

void Mesh_Clear(ScriptingObject self, int32_t keepVertexLayout)
{
    MeshScriptingClear(SelfMesh(self), keepVertexLayout != 0);
}

void Mesh_set_vertices(ScriptingObject self, ScriptingArray values)
{
    MeshScriptingSetVertices(SelfMesh(self), MeshArrayElements<Vector3f>(values), MeshArrayLength(values));
}

void Mesh_set_normals(ScriptingObject self, ScriptingArray values)
{
    MeshScriptingSetNormals(SelfMesh(self), MeshArrayElements<Vector3f>(values), MeshArrayLength(values));
}

void Mesh_set_tangents(ScriptingObject self, ScriptingArray values)
{
    MeshScriptingSetTangents(SelfMesh(self), MeshArrayElements<Vector4f>(values), MeshArrayLength(values));
}

void Mesh_set_uv(ScriptingObject self, ScriptingArray values)
{
    MeshScriptingSetUV(SelfMesh(self), MeshArrayElements<Vector2f>(values), MeshArrayLength(values));
}

void Mesh_set_colors(ScriptingObject self, ScriptingArray values)
{
    MeshScriptingSetColors(SelfMesh(self), MeshArrayElements<ColorRGBAf>(values), MeshArrayLength(values));
}

void Mesh_set_colors32(ScriptingObject self, ScriptingArray values)
{
    MeshScriptingSetColors32(SelfMesh(self), MeshArrayElements<ColorRGBA>(values), MeshArrayLength(values));
}

void Mesh_set_triangles(ScriptingObject self, ScriptingArray indices)
{
    MeshScriptingSetTriangleList(SelfMesh(self), MeshArrayElements<int32_t>(indices), MeshArrayLength(indices));
}

void Mesh_SetTriangles(ScriptingObject self, ScriptingArray indices, int32_t subMesh)
{
    MeshScriptingSetTriangles(SelfMesh(self), MeshArrayElements<int32_t>(indices), MeshArrayLength(indices), subMesh);
}

void Mesh_set_subMeshCount(ScriptingObject self, int32_t count)
{
    MeshScriptingSetSubMeshCount(SelfMesh(self), count);
}

void Mesh_MarkDynamic(ScriptingObject self)
{
    MeshScriptingMarkDynamic(SelfMesh(self));
}
} // namespace

void RegisterMeshBindings()
{
    RegisterInternalCall("KestoEngine.MeshFilter::set_mesh", &MeshFilter_set_mesh);
    RegisterInternalCall("KestoEngine.MeshFilter::set_sharedMesh", &MeshFilter_set_sharedMesh);
    RegisterInternalCall("KestoEngine.MeshFilter::get_sharedMesh", &MeshFilter_get_sharedMesh);
    RegisterInternalCall("KestoEngine.Mesh::Internal_Create", &Mesh_Internal_Create);
    RegisterInternalCall("KestoEngine.Mesh::Clear", &Mesh_Clear);
    RegisterInternalCall("KestoEngine.Mesh::set_vertices", &Mesh_set_vertices);
    RegisterInternalCall("KestoEngine.Mesh::set_normals", &Mesh_set_normals);
    RegisterInternalCall("KestoEngine.Mesh::set_tangents", &Mesh_set_tangents);
    RegisterInternalCall("KestoEngine.Mesh::set_uv", &Mesh_set_uv);
    RegisterInternalCall("KestoEngine.Mesh::set_colors", &Mesh_set_colors);
    RegisterInternalCall("KestoEngine.Mesh::set_colors32", &Mesh_set_colors32);
    RegisterInternalCall("KestoEngine.Mesh::set_triangles", &Mesh_set_triangles);
    RegisterInternalCall("KestoEngine.Mesh::SetTriangles", &Mesh_SetTriangles);
    RegisterInternalCall("KestoEngine.Mesh::set_subMeshCount", &Mesh_set_subMeshCount);
    RegisterInternalCall("KestoEngine.Mesh::MarkDynamic", &Mesh_MarkDynamic);
}
