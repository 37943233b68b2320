#pragma once

#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraRegistration.h"
#include "ScriptingAPI/Math/Bounds.h"
#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Math/Matrix4x4.h"
#include "ScriptingAPI/Math/Plane.h"
#include "ScriptingAPI/Math/Vector3.h"

namespace KestoEngine
{
struct Camera;

// Frustum planes and the box test against them.
struct GeometryUtility : lintra::Object
{
    LINTRA_OBJECT(GeometryUtility, lintra::Object)

    // Six planes: of the camera's projection × world-to-camera matrix.
    static lintra::ArrayOf<Plane>* CalculateFrustumPlanes(Camera* camera);
    static lintra::ArrayOf<Plane>* CalculateFrustumPlanes(Matrix4x4 worldToProjectionMatrix);
    static bool TestPlanesAABB(lintra::ArrayOf<Plane>* planes, Bounds bounds);

    static void INTERNAL_CALL_Internal_ExtractPlanes(lintra::ArrayOf<Plane>* planes, Matrix4x4& worldToProjectionMatrix);
    static bool INTERNAL_CALL_TestPlanesAABB(lintra::ArrayOf<Plane>* planes, Bounds& bounds);
};

// An editing aid: the player draws no gizmos, and the colour reads white.
struct Gizmos : lintra::Object
{
    LINTRA_OBJECT(Gizmos, lintra::Object)

    static void DrawLine(Vector3 from, Vector3 to);
    static void DrawWireCube(Vector3 center, Vector3 size);
    static void DrawCube(Vector3 center, Vector3 size);
    static Color get_color();
    static void set_color(Color value);
    static void set_matrix(Matrix4x4 value);
};

void LinkGeometryUtilityClasses();
} // namespace KestoEngine
