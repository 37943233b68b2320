#include "ScriptingAPI/Graphics/GeometryUtility.h"

#include "Kits/Lintra/LintraCast.h"
#include "ScriptingAPI/Core/InternalCallBinding.h"
#include "ScriptingAPI/Graphics/Camera.h"

namespace KestoEngine
{
// clang-format off
LINTRA_CLASS(GeometryUtility, "KestoEngine.dll", "KestoEngine", "GeometryUtility", lintra::Object, lintra::kClassPublic | lintra::kClassSealed)
    LINTRA_METHOD_OVERLOAD(CalculateFrustumPlanes, lintra::ArrayOf<Plane>* (*)(Camera*), lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(CalculateFrustumPlanes, lintra::ArrayOf<Plane>* (*)(Matrix4x4), lintra::kMethodPublic)
    LINTRA_METHOD(TestPlanesAABB, lintra::kMethodPublic)
    LINTRA_METHOD(INTERNAL_CALL_Internal_ExtractPlanes, lintra::kMethodPrivate)
    LINTRA_METHOD(INTERNAL_CALL_TestPlanesAABB, lintra::kMethodPrivate)
LINTRA_END()

LINTRA_CLASS(Gizmos, "KestoEngine.dll", "KestoEngine", "Gizmos", lintra::Object, lintra::kClassPublic | lintra::kClassSealed)
    LINTRA_METHOD(DrawLine, lintra::kMethodPublic)
    LINTRA_METHOD(DrawWireCube, lintra::kMethodPublic)
    LINTRA_METHOD(DrawCube, lintra::kMethodPublic)
    LINTRA_METHOD(get_color, lintra::kMethodPublic)
    LINTRA_METHOD(set_color, lintra::kMethodPublic)
    LINTRA_METHOD(set_matrix, lintra::kMethodPublic)
LINTRA_END()
// clang-format on

namespace
{
constexpr int32_t kCalculatedFrustumPlaneCount = 6;

using VectorPairCall = void (*)(Vector3*, Vector3*);

void CallWithVectors(VectorPairCall& cache, const char* signature, Vector3 first, Vector3 second)
{
    BindInternalCall(cache, signature)(&first, &second);
}
} // namespace

void LinkGeometryUtilityClasses()
{
}

lintra::ArrayOf<Plane>* GeometryUtility::CalculateFrustumPlanes(Camera* camera)
{
    lintra::NotNull(camera);
    return CalculateFrustumPlanes(camera->get_projectionMatrix() * camera->get_worldToCameraMatrix());
}

lintra::ArrayOf<Plane>* GeometryUtility::CalculateFrustumPlanes(Matrix4x4 worldToProjectionMatrix)
{
    auto* planes = lintra::NewArrayOf<Plane>(lintra::ClassOf<Plane>(), kCalculatedFrustumPlaneCount);
    INTERNAL_CALL_Internal_ExtractPlanes(planes, worldToProjectionMatrix);
    return planes;
}

bool GeometryUtility::TestPlanesAABB(lintra::ArrayOf<Plane>* planes, Bounds bounds)
{
    return INTERNAL_CALL_TestPlanesAABB(planes, bounds);
}

void GeometryUtility::INTERNAL_CALL_Internal_ExtractPlanes(lintra::ArrayOf<Plane>* planes,
                                                           Matrix4x4& worldToProjectionMatrix)
{
    static void (*s_Function)(lintra::ArrayOf<Plane>*, Matrix4x4*) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.GeometryUtility::INTERNAL_CALL_Internal_ExtractPlanes(KestoEngine."
                                 "Plane[],KestoEngine.Matrix4x4&)")(planes, &worldToProjectionMatrix);
}

bool GeometryUtility::INTERNAL_CALL_TestPlanesAABB(lintra::ArrayOf<Plane>* planes, Bounds& bounds)
{
    static int32_t (*s_Function)(lintra::ArrayOf<Plane>*, Bounds*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.GeometryUtility::INTERNAL_CALL_TestPlanesAABB(KestoEngine.Plane[],"
                                        "KestoEngine.Bounds&)")(planes, &bounds) != 0;
}

void Gizmos::DrawLine(Vector3 from, Vector3 to)
{
    static VectorPairCall s_Function = nullptr;
    CallWithVectors(s_Function, "KestoEngine.Gizmos::INTERNAL_CALL_DrawLine(KestoEngine.Vector3&,KestoEngine.Vector3&)",
                    from, to);
}

void Gizmos::DrawWireCube(Vector3 center, Vector3 size)
{
    static VectorPairCall s_Function = nullptr;
    CallWithVectors(s_Function,
                    "KestoEngine.Gizmos::INTERNAL_CALL_DrawWireCube(KestoEngine.Vector3&,KestoEngine.Vector3&)", center,
                    size);
}

void Gizmos::DrawCube(Vector3 center, Vector3 size)
{
    static VectorPairCall s_Function = nullptr;
    CallWithVectors(s_Function, "KestoEngine.Gizmos::INTERNAL_CALL_DrawCube(KestoEngine.Vector3&,KestoEngine.Vector3&)",
                    center, size);
}

Color Gizmos::get_color()
{
    static void (*s_Function)(Color*) = nullptr;
    Color value;
    BindInternalCall(s_Function, "KestoEngine.Gizmos::INTERNAL_get_color(KestoEngine.Color&)")(&value);
    return value;
}

void Gizmos::set_color(Color value)
{
    static void (*s_Function)(Color*) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.Gizmos::INTERNAL_set_color(KestoEngine.Color&)")(&value);
}

void Gizmos::set_matrix(Matrix4x4 value)
{
    static void (*s_Function)(Matrix4x4*) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.Gizmos::INTERNAL_set_matrix(KestoEngine.Matrix4x4&)")(&value);
}
} // namespace KestoEngine
