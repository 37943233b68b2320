#include "Kits/PhysicsKit/NxPhysicsSDK.h"

#include "Kits/PhysicsKit/NxCCDSkeleton.h"
#include "Kits/PhysicsKit/NxConvexMesh.h"
#include "Kits/PhysicsKit/NxCookedMesh.h"
#include "Kits/PhysicsKit/NxCooking.h"
#include "Kits/PhysicsKit/NxHeightField.h"
#include "Kits/PhysicsKit/NxKitMemory.h"
#include "Kits/PhysicsKit/NxTriangleMesh.h"

#include <cmath>
#include <cstdio>
#include <utility>

namespace
{
NxPhysicsSDK* g_SDK = nullptr;
bool g_RefuseSDK = false;
bool g_RefuseCooking = false;
NxUserOutputStream* g_CookingOutput = nullptr;

bool IsKnownParameter(uint32_t parameter)
{
    switch (parameter)
    {
    case NX_SKIN_WIDTH:
    case NX_DEFAULT_SLEEP_LIN_VEL_SQUARED:
    case NX_DEFAULT_SLEEP_ANG_VEL_SQUARED:
    case NX_BOUNCE_THRESHOLD:
    case NX_MAX_ANGULAR_VELOCITY:
    case NX_CONTINUOUS_CD:
    case NX_PARAMETER_73:
    case NX_PARAMETER_98:
        return true;
    default:
        return false;
    }
}
} // namespace

float NxGetDefaultParameter(NxParameter parameter)
{
    switch (parameter)
    {
    case NX_SKIN_WIDTH:
        return 0.025f;
    case NX_DEFAULT_SLEEP_LIN_VEL_SQUARED:
        return 0.15f * 0.15f;
    case NX_DEFAULT_SLEEP_ANG_VEL_SQUARED:
        return 0.14f * 0.14f;
    case NX_BOUNCE_THRESHOLD:
        return -2.0f;
    case NX_MAX_ANGULAR_VELOCITY:
        return 7.0f;
    default:
        return 0.0f;
    }
}

NxPhysicsSDK::NxPhysicsSDK(NxUserAllocator& allocator, NxUserOutputStream& outputStream)
    : m_Allocator(&allocator), m_OutputStream(&outputStream)
{
    for (uint32_t i = 0; i < NX_PARAMS_NUM_VALUES; ++i)
        m_Parameters[i] = NxGetDefaultParameter(static_cast<NxParameter>(i));
}

void NxPhysicsSDK::setParameter(NxParameter parameter, float value)
{
    if (!IsKnownParameter(parameter))
    {
        char message[64];
        std::snprintf(message, sizeof(message), "setParameter: unknown parameter %u", static_cast<unsigned>(parameter));
        m_OutputStream->reportError(NXE_INVALID_PARAMETER, message, __FILE__, __LINE__);
        return;
    }
    m_Parameters[parameter] = value;
}

float NxPhysicsSDK::getParameter(NxParameter parameter) const
{
    return IsKnownParameter(parameter) ? m_Parameters[parameter] : 0.0f;
}

NxScene* NxPhysicsSDK::createScene(const NxSceneDesc& desc)
{
    if (!NxIsFinite(desc.gravity) || !std::isfinite(desc.maxTimestep) || desc.maxTimestep <= 0.0f)
    {
        m_OutputStream->reportError(NXE_INVALID_PARAMETER, "createScene: invalid scene description", __FILE__, __LINE__);
        return nullptr;
    }
    NxScene* scene = NxKitNew<NxScene>(*this, desc);
    if (scene == nullptr)
    {
        m_OutputStream->reportError(NXE_OUT_OF_MEMORY, "createScene: out of memory", __FILE__, __LINE__);
        return nullptr;
    }
    ++m_SceneCount;
    return scene;
}

void NxPhysicsSDK::releaseScene(NxScene& scene)
{
    NxKitDelete(&scene);
    --m_SceneCount;
}

namespace
{
// Both mesh kinds come from the same cooked stream, checked for the kind asked.
template <class Mesh>
Mesh* CreateCookedMesh(const NxMemoryStream& stream, NxCookedMeshKind kind, const char* operation,
    NxUserOutputStream& output, uint32_t& liveCount)
{
    NxCookedMesh cooked;
    const char* reason = nullptr;
    if (!NxReadCookedMesh(stream.getData(), stream.getSize(), kind, cooked, &reason))
    {
        char message[160];
        std::snprintf(message, sizeof(message), "%s: %s", operation, reason);
        output.reportError(NXE_INVALID_PARAMETER, message, __FILE__, __LINE__);
        return nullptr;
    }
    Mesh* mesh = NxKitNew<Mesh>(std::move(cooked));
    if (mesh != nullptr)
        ++liveCount;
    return mesh;
}
}

NxTriangleMesh* NxPhysicsSDK::createTriangleMesh(const NxMemoryStream& stream)
{
    return CreateCookedMesh<NxTriangleMesh>(
        stream, NxCookedMeshKind::Triangle, "createTriangleMesh", *m_OutputStream, m_TriangleMeshCount);
}

NxConvexMesh* NxPhysicsSDK::createConvexMesh(const NxMemoryStream& stream)
{
    return CreateCookedMesh<NxConvexMesh>(
        stream, NxCookedMeshKind::Convex, "createConvexMesh", *m_OutputStream, m_ConvexMeshCount);
}

void NxPhysicsSDK::releaseTriangleMesh(NxTriangleMesh& mesh)
{
    NxKitDelete(&mesh);
    --m_TriangleMeshCount;
}

void NxPhysicsSDK::releaseConvexMesh(NxConvexMesh& mesh)
{
    NxKitDelete(&mesh);
    --m_ConvexMeshCount;
}

NxHeightField* NxPhysicsSDK::createHeightField(const NxHeightFieldDesc& desc)
{
    if (!desc.isValid())
    {
        m_OutputStream->reportError(NXE_INVALID_PARAMETER, "createHeightField: invalid height field description",
                                    __FILE__, __LINE__);
        return nullptr;
    }
    NxHeightField* heightField = NxKitNew<NxHeightField>(desc);
    if (heightField != nullptr)
        ++m_HeightFieldCount;
    return heightField;
}

void NxPhysicsSDK::releaseHeightField(NxHeightField& heightField)
{
    if (heightField.m_Released)
        return;
    --m_HeightFieldCount;
    if (heightField.m_References == 0)
        NxKitDelete(&heightField);
    else
        heightField.m_Released = true;
}

NxCCDSkeleton* NxPhysicsSDK::createCCDSkeleton(const NxSimpleTriangleMesh& mesh)
{
    if (!mesh.isValid())
    {
        m_OutputStream->reportError(NXE_INVALID_PARAMETER, "createCCDSkeleton: invalid hull", __FILE__, __LINE__);
        return nullptr;
    }
    NxCCDSkeleton* skeleton = NxKitNew<NxCCDSkeleton>(mesh);
    if (skeleton != nullptr)
        ++m_CCDSkeletonCount;
    return skeleton;
}

void NxPhysicsSDK::releaseCCDSkeleton(NxCCDSkeleton& skeleton)
{
    NxKitDelete(&skeleton);
    --m_CCDSkeletonCount;
}

NxPhysicsSDK* NxCreatePhysicsSDK(uint32_t sdkVersion, NxUserAllocator* allocator, NxUserOutputStream* outputStream)
{
    if (g_RefuseSDK || sdkVersion != NX_PHYSICS_SDK_VERSION || allocator == nullptr || outputStream == nullptr)
        return nullptr;
    if (g_SDK != nullptr)
    {
        ++g_SDK->m_References;
        return g_SDK;
    }
    NxSetKitAllocator(allocator);
    g_SDK = NxKitNew<NxPhysicsSDK>(*allocator, *outputStream);
    if (g_SDK == nullptr)
        NxSetKitAllocator(nullptr);
    return g_SDK;
}

void NxReleasePhysicsSDK(NxPhysicsSDK* sdk)
{
    if (sdk == nullptr || sdk != g_SDK)
        return;
    if (--sdk->m_References > 0)
        return;
    if (sdk->m_SceneCount != 0)
        sdk->m_OutputStream->reportError(NXE_INVALID_OPERATION, "releasing the SDK while scenes remain", __FILE__,
                                         __LINE__);
    if (sdk->m_TriangleMeshCount != 0 || sdk->m_ConvexMeshCount != 0 || sdk->m_CCDSkeletonCount != 0)
        sdk->m_OutputStream->reportError(NXE_INVALID_OPERATION, "releasing the SDK while meshes remain", __FILE__,
                                         __LINE__);
    NxKitDelete(sdk);
    g_SDK = nullptr;
    NxSetKitAllocator(nullptr);
}

bool NxInitCooking(NxUserAllocator* allocator, NxUserOutputStream* outputStream)
{
    if (g_RefuseCooking || allocator == nullptr || outputStream == nullptr)
        return false;
    g_CookingOutput = outputStream;
    return true;
}

void NxCloseCooking()
{
    g_CookingOutput = nullptr;
}

NxUserOutputStream* NxGetCookingOutputStream()
{
    return g_CookingOutput;
}

void NxSetStartRefused(bool refuseSDK, bool refuseCooking)
{
    g_RefuseSDK = refuseSDK;
    g_RefuseCooking = refuseCooking;
}

NxTriangleMesh* NxPhysicsSDK::createTriangleMesh(NxStream& stream)
{
    NxCookedMesh cooked;
    const char* reason = nullptr;
    if (!NxReadCookedMesh(stream, NxCookedMeshKind::Triangle, cooked, &reason))
    {
        char message[160];
        std::snprintf(message, sizeof(message), "createTriangleMesh: %s", reason);
        m_OutputStream->reportError(NXE_INVALID_PARAMETER, message, __FILE__, __LINE__);
        return nullptr;
    }
    NxTriangleMesh* mesh = NxKitNew<NxTriangleMesh>(std::move(cooked));
    if (mesh != nullptr)
        ++m_TriangleMeshCount;
    return mesh;
}

NxConvexMesh* NxPhysicsSDK::createConvexMesh(NxStream& stream)
{
    NxCookedMesh cooked;
    const char* reason = nullptr;
    if (!NxReadCookedMesh(stream, NxCookedMeshKind::Convex, cooked, &reason))
    {
        char message[160];
        std::snprintf(message, sizeof(message), "createConvexMesh: %s", reason);
        m_OutputStream->reportError(NXE_INVALID_PARAMETER, message, __FILE__, __LINE__);
        return nullptr;
    }
    NxConvexMesh* mesh = NxKitNew<NxConvexMesh>(std::move(cooked));
    if (mesh != nullptr)
        ++m_ConvexMeshCount;
    return mesh;
}
