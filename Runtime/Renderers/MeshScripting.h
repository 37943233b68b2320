#pragma once
// The native side of the scripting members of KestoEngine.Mesh: the bindings resolve the
// managed object to its mesh (raising for a destroyed one) and call one of these per member.
// Members that need a readable mesh test it here; on a mesh that is not readable they log
// "Not allowed to access ... on mesh '<name>'" and change nothing (MarkDynamic says nothing).

#include "Runtime/Foundation/Math/ColorRGBA.h"
#include "Runtime/Foundation/Math/Vector2.h"
#include "Runtime/Foundation/Math/Vector3.h"
#include "Runtime/Foundation/Math/Vector4.h"
#include "Runtime/Objects/ScriptingRuntimeFunctions.h"

#include <cstdint>

class Mesh;

// Internal_Create: a new mesh with an instance ID, reset, linked to the wrapper and awakened
// as made from code. Null when memory is refused.
Mesh* MeshScriptingCreate(ScriptingObjectPtr wrapper);
// Array members get the managed array's first element and length (0 for a null array).
void MeshScriptingClear(Mesh& mesh, bool keepVertexLayout);
void MeshScriptingSetVertices(Mesh& mesh, const Vector3f* values, int32_t length);
void MeshScriptingSetNormals(Mesh& mesh, const Vector3f* values, int32_t length);
void MeshScriptingSetTangents(Mesh& mesh, const Vector4f* values, int32_t length);
void MeshScriptingSetUV(Mesh& mesh, const Vector2f* values, int32_t length);
void MeshScriptingSetColors(Mesh& mesh, const ColorRGBAf* values, int32_t length);
void MeshScriptingSetColors32(Mesh& mesh, const ColorRGBA* values, int32_t length);
// The triangles property: one sub-mesh holding the triangles.
void MeshScriptingSetTriangleList(Mesh& mesh, const int32_t* indices, int32_t length);
// SetTriangles(triangles, subMesh).
void MeshScriptingSetTriangles(Mesh& mesh, const int32_t* indices, int32_t length, int32_t subMesh);
void MeshScriptingSetSubMeshCount(Mesh& mesh, int32_t count);
void MeshScriptingMarkDynamic(Mesh& mesh);
