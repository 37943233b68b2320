#include "ScriptingAPI/Graphics/Mesh.h"

#include "ScriptingAPI/Core/InternalCallBinding.h"

namespace KestoEngine
{
// clang-format off
LINTRA_CLASS(Mesh, "KestoEngine.dll", "KestoEngine", "Mesh", Object, lintra::kClassPublic | lintra::kClassSealed)
    LINTRA_CTOR(ctor)
    LINTRA_METHOD(Internal_Create, lintra::kMethodPrivate)
    LINTRA_METHOD_OVERLOAD(Clear, void (Self::*)(), lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(Clear, void (Self::*)(bool), lintra::kMethodPublic)
    LINTRA_METHOD(set_vertices, lintra::kMethodPublic)
    LINTRA_METHOD(set_normals, lintra::kMethodPublic)
    LINTRA_METHOD(set_tangents, lintra::kMethodPublic)
    LINTRA_METHOD(set_uv, lintra::kMethodPublic)
    LINTRA_METHOD(set_colors, lintra::kMethodPublic)
    LINTRA_METHOD(set_colors32, lintra::kMethodPublic)
    LINTRA_METHOD(set_triangles, lintra::kMethodPublic)
    LINTRA_METHOD(SetTriangles, lintra::kMethodPublic)
    LINTRA_METHOD(set_subMeshCount, lintra::kMethodPublic)
    LINTRA_METHOD(MarkDynamic, lintra::kMethodPublic)
LINTRA_END()

LINTRA_CLASS(MeshFilter, "KestoEngine.dll", "KestoEngine", "MeshFilter", Component, lintra::kClassPublic | lintra::kClassSealed)
    LINTRA_CTOR(ctor)
    LINTRA_METHOD(set_mesh, lintra::kMethodPublic)
    LINTRA_METHOD(get_sharedMesh, lintra::kMethodPublic)
    LINTRA_METHOD(set_sharedMesh, lintra::kMethodPublic)
LINTRA_END()
// clang-format on

void LinkMeshClasses()
{
}

void Mesh::ctor()
{
    Object::ctor();
    Internal_Create(this);
}

void Mesh::Internal_Create(Mesh* mono)
{
    static void (*s_Function)(Mesh*) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.Mesh::Internal_Create(KestoEngine.Mesh)")(mono);
}

void Mesh::Clear()
{
    Clear(true);
}

void Mesh::Clear(bool keepVertexLayout)
{
    static void (*s_Function)(Mesh*, int32_t) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.Mesh::Clear(System.Boolean)")(this, keepVertexLayout ? 1 : 0);
}

void Mesh::set_vertices(lintra::ArrayOf<Vector3>* value)
{
    static void (*s_Function)(Mesh*, lintra::ArrayOf<Vector3>*) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.Mesh::set_vertices(KestoEngine.Vector3[])")(this, value);
}

void Mesh::set_normals(lintra::ArrayOf<Vector3>* value)
{
    static void (*s_Function)(Mesh*, lintra::ArrayOf<Vector3>*) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.Mesh::set_normals(KestoEngine.Vector3[])")(this, value);
}

void Mesh::set_tangents(lintra::ArrayOf<Vector4>* value)
{
    static void (*s_Function)(Mesh*, lintra::ArrayOf<Vector4>*) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.Mesh::set_tangents(KestoEngine.Vector4[])")(this, value);
}

void Mesh::set_uv(lintra::ArrayOf<Vector2>* value)
{
    static void (*s_Function)(Mesh*, lintra::ArrayOf<Vector2>*) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.Mesh::set_uv(KestoEngine.Vector2[])")(this, value);
}

void Mesh::set_colors(lintra::ArrayOf<Color>* value)
{
    static void (*s_Function)(Mesh*, lintra::ArrayOf<Color>*) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.Mesh::set_colors(KestoEngine.Color[])")(this, value);
}

void Mesh::set_colors32(lintra::ArrayOf<Color32>* value)
{
    static void (*s_Function)(Mesh*, lintra::ArrayOf<Color32>*) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.Mesh::set_colors32(KestoEngine.Color32[])")(this, value);
}

void Mesh::set_triangles(lintra::ArrayOf<int32_t>* value)
{
    static void (*s_Function)(Mesh*, lintra::ArrayOf<int32_t>*) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.Mesh::set_triangles(System.Int32[])")(this, value);
}

void Mesh::SetTriangles(lintra::ArrayOf<int32_t>* triangles, int32_t submesh)
{
    static void (*s_Function)(Mesh*, lintra::ArrayOf<int32_t>*, int32_t) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.Mesh::SetTriangles(System.Int32[],System.Int32)")(this, triangles,
                                                                                                 submesh);
}

void Mesh::set_subMeshCount(int32_t value)
{
    static void (*s_Function)(Mesh*, int32_t) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.Mesh::set_subMeshCount(System.Int32)")(this, value);
}

void Mesh::MarkDynamic()
{
    static void (*s_Function)(Mesh*) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.Mesh::MarkDynamic()")(this);
}

void MeshFilter::ctor()
{
}

void MeshFilter::set_mesh(Mesh* value)
{
    static void (*s_Function)(MeshFilter*, Mesh*) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.MeshFilter::set_mesh(KestoEngine.Mesh)")(this, value);
}

Mesh* MeshFilter::get_sharedMesh()
{
    static Mesh* (*s_Function)(MeshFilter*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.MeshFilter::get_sharedMesh()")(this);
}

void MeshFilter::set_sharedMesh(Mesh* value)
{
    static void (*s_Function)(MeshFilter*, Mesh*) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.MeshFilter::set_sharedMesh(KestoEngine.Mesh)")(this, value);
}
} // namespace KestoEngine
