#include "Runtime/Renderers/DrawMesh.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraRegistry.h"
#include "Runtime/Gfx/GfxDevice.h"
#include "Runtime/Gfx/ShaderChannelMap.h"
#include "Runtime/Gfx/VBO.h"
#include "Runtime/Renderers/Mesh.h"

const SubMesh* GetSubMeshClamped(const Mesh& mesh, int32_t subMeshIndex)
{
    const uint32_t count = mesh.GetSubMeshCount();
    if (count == 0)
        return nullptr;
    const uint32_t index = subMeshIndex < 0 ? 0u : static_cast<uint32_t>(subMeshIndex);
    return &mesh.GetSubMesh(index < count ? index : count - 1);
}

void DrawVertexBufferSubMesh(VBO& vbo, const Mesh& mesh, const ShaderChannelMap& channels, int32_t subMeshIndex)
{
    const SubMesh* subMesh = GetSubMeshClamped(mesh, subMeshIndex);
    if (subMesh == nullptr)
        return;
    vbo.DrawIndexRange(channels, subMesh->firstByte, subMesh->indexCount,
                       static_cast<GfxPrimitiveType>(subMesh->topology), subMesh->firstVertex, subMesh->vertexCount);
}

void DrawMeshSubMesh(const ShaderChannelMap& channels, Mesh& mesh, int32_t subMeshIndex)
{
    if (VBO* vbo = mesh.GetVertexBuffer(channels.sourceMask))
        DrawVertexBufferSubMesh(*vbo, mesh, channels, subMeshIndex);
}

void DrawMeshWithMatrix(const ShaderChannelMap& channels, Mesh& mesh, const Matrix4x4f& matrix, int32_t subMeshIndex,
                        int32_t transformType)
{
    GfxDevice* device = GetCurrentGfxDevice();
    if (device == nullptr)
        return;
    const Matrix4x4f savedWorld(device->GetWorldMatrix());
    const Matrix4x4f savedView(device->GetViewMatrix());
    if (HasCameraRegistry())
    {
        if (Camera* camera = GetCameraRegistry().GetCurrentCamera())
            device->SetViewMatrix(camera->GetWorldToCameraMatrix());
    }
    device->SetWorldMatrixAndType(matrix, static_cast<uint32_t>(transformType));
    if (subMeshIndex >= 0)
        DrawMeshSubMesh(channels, mesh, subMeshIndex);
    else
        for (uint32_t i = 0; i < mesh.GetSubMeshCount(); ++i)
            DrawMeshSubMesh(channels, mesh, static_cast<int32_t>(i));
    device->SetViewMatrix(savedView);
    device->SetWorldMatrix(savedWorld);
}

void DrawMeshAtPositionRotation(const ShaderChannelMap& channels, Mesh& mesh, const Vector3f& position,
                                const Quaternionf& rotation, int32_t subMeshIndex)
{
    Matrix4x4f matrix;
    matrix.SetTR(position, rotation);
    DrawMeshWithMatrix(channels, mesh, matrix, subMeshIndex, 0);
}

void DrawMeshWithMatrixUniformScale(const ShaderChannelMap& channels, Mesh& mesh, const Matrix4x4f& matrix,
                                    int32_t subMeshIndex)
{
    DrawMeshWithMatrix(channels, mesh, matrix, subMeshIndex, 1);
}
