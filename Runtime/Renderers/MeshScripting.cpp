#include "Runtime/Renderers/MeshScripting.h"

#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Renderers/Mesh.h"

#include <string>

namespace
{
// What the message names for each guarded member; the error names no object, only the mesh.
bool ReadableOrReport(const Mesh& mesh, const char* access)
{
    if (mesh.GetIsReadable())
        return true;
    const std::string message = std::string("Not allowed to ") + access + " on mesh '" + mesh.GetName() + "'";
    ReportLogMessage(message.c_str(), 0, __FILE__, __LINE__, kLogModeError, 0);
    return false;
}

uint32_t LengthOf(const void* values, int32_t length)
{
    return values != nullptr && length > 0 ? static_cast<uint32_t>(length) : 0u;
}
} // namespace

Mesh* MeshScriptingCreate(ScriptingObjectPtr wrapper)
{
    Mesh* mesh = ConstructEngineObject<Mesh>(kMemBaseObject, ObjectCreationMode::Default);
    if (mesh == nullptr)
        return nullptr;
    AssignNewInstanceID(mesh);
    mesh->Reset();
    if (wrapper != nullptr)
        ConnectScriptingWrapper(wrapper, mesh);
    mesh->Awaken(AwakeMode::CreatedFromCode);
    return mesh;
}

void MeshScriptingClear(Mesh& mesh, bool keepVertexLayout)
{
    mesh.Clear(keepVertexLayout);
}

void MeshScriptingSetVertices(Mesh& mesh, const Vector3f* values, int32_t length)
{
    if (ReadableOrReport(mesh, "access vertices"))
        mesh.SetVertices(values, LengthOf(values, length));
}

void MeshScriptingSetNormals(Mesh& mesh, const Vector3f* values, int32_t length)
{
    if (ReadableOrReport(mesh, "access normals"))
        mesh.SetNormals(values, LengthOf(values, length));
}

void MeshScriptingSetTangents(Mesh& mesh, const Vector4f* values, int32_t length)
{
    if (ReadableOrReport(mesh, "access tangents"))
        mesh.SetTangents(values, LengthOf(values, length));
}

void MeshScriptingSetUV(Mesh& mesh, const Vector2f* values, int32_t length)
{
    if (ReadableOrReport(mesh, "access uv"))
        mesh.SetUV(0, values, LengthOf(values, length));
}

void MeshScriptingSetColors(Mesh& mesh, const ColorRGBAf* values, int32_t length)
{
    if (ReadableOrReport(mesh, "access colors"))
        mesh.SetColors(values, LengthOf(values, length));
}

void MeshScriptingSetColors32(Mesh& mesh, const ColorRGBA* values, int32_t length)
{
    if (ReadableOrReport(mesh, "access colors"))
        mesh.SetColors32(values, LengthOf(values, length));
}

void MeshScriptingSetTriangleList(Mesh& mesh, const int32_t* indices, int32_t length)
{
    if (!ReadableOrReport(mesh, "access triangles"))
        return;
    mesh.SetSubMeshCount(1, true);
    mesh.SetTriangles(indices, LengthOf(indices, length), 0, MeshTopology::Triangles);
}

void MeshScriptingSetTriangles(Mesh& mesh, const int32_t* indices, int32_t length, int32_t subMesh)
{
    if (ReadableOrReport(mesh, "call SetTriangles()"))
        mesh.SetTriangles(indices, LengthOf(indices, length), static_cast<uint32_t>(subMesh), MeshTopology::Triangles);
}

void MeshScriptingSetSubMeshCount(Mesh& mesh, int32_t count)
{
    if (count < 0)
    {
        ReportLogMessage("subMeshCount can't be set to negative value", 0, __FILE__, __LINE__, kLogModeError,
                         mesh.GetInstanceID());
        return;
    }
    mesh.SetSubMeshCount(static_cast<uint32_t>(count), true);
}

void MeshScriptingMarkDynamic(Mesh& mesh)
{
    if (mesh.GetIsReadable())
        mesh.MarkDynamic();
}
