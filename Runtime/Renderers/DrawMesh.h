#pragma once

#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Foundation/Math/Quaternion.h"
#include "Runtime/Foundation/Math/Vector3.h"

#include <cstdint>

class Mesh;
class ShaderChannelMap;
class VBO;
struct SubMesh;

// Drawing a mesh's sub-meshes straight through its vertex buffer, for the renderers, the
// render loops and effects that draw meshes themselves. Main thread, current device.

// The sub-mesh record for the index, clamped to the last one (and to the first for negative
// indices); null for a mesh without sub-meshes, which has nothing to draw.
const SubMesh* GetSubMeshClamped(const Mesh& mesh, int32_t subMeshIndex);
// One sub-mesh (clamped) through a vertex buffer the caller prepared for the channels.
void DrawVertexBufferSubMesh(VBO& vbo, const Mesh& mesh, const ShaderChannelMap& channels, int32_t subMeshIndex);
// One sub-mesh through the mesh's own vertex buffer; nothing without one.
void DrawMeshSubMesh(const ShaderChannelMap& channels, Mesh& mesh, int32_t subMeshIndex);
// Draws with the matrix (viewed from the camera being rendered, when there is one) and puts
// the device's world and view matrices back afterwards; sub-mesh -1 draws all of them.
void DrawMeshWithMatrix(const ShaderChannelMap& channels, Mesh& mesh, const Matrix4x4f& matrix, int32_t subMeshIndex,
                        int32_t transformType);
void DrawMeshAtPositionRotation(const ShaderChannelMap& channels, Mesh& mesh, const Vector3f& position,
                                const Quaternionf& rotation, int32_t subMeshIndex);
void DrawMeshWithMatrixUniformScale(const ShaderChannelMap& channels, Mesh& mesh, const Matrix4x4f& matrix,
                                    int32_t subMeshIndex);
