// libFuzzer driver for the physics kit's cooked mesh streams, which reach the kit from the
// loading thread and may come from files: the first byte picks the kind (even: triangle mesh,
// odd: convex mesh), the rest is the stream. A refusal is a report; what is accepted must hold
// only finite points inside its bounds and indices below its point count, and must build the
// library's shape without fault. The same bytes read from the front of a stream (as meshes are
// made from the engine's memory stream) are accepted whenever the whole read accepts them.

#include "Kits/PhysicsKit/NxConvexMesh.h"
#include "Kits/PhysicsKit/NxCookedMesh.h"
#include "Kits/PhysicsKit/NxPhysicsSDK.h"
#include "Kits/PhysicsKit/NxTriangleMesh.h"

#include <cstdlib>

namespace
{
class FuzzAllocator final : public NxUserAllocator
{
public:
    void* mallocDEBUG(size_t size, const char*, int) override { return malloc(size); }
    void* mallocDEBUG(size_t size, const char*, int, const char*, NxMemoryType) override { return malloc(size); }
    void* malloc(size_t size) override { return std::aligned_alloc(16, (size + 15) / 16 * 16); }
    void* malloc(size_t size, NxMemoryType) override { return malloc(size); }
    void* realloc(void*, size_t) override { return nullptr; }
    void free(void* memory) override { std::free(memory); }
};

class QuietStream final : public NxUserOutputStream
{
public:
    void reportError(NxErrorCode, const char*, const char*, int) override {}
    NxAssertResponse reportAssertViolation(const char*, const char*, int) override { return NxAssertResponse::Continue; }
    void print(const char*) override {}
};

FuzzAllocator g_Allocator;
QuietStream g_Stream;
NxPhysicsSDK* g_SDK = nullptr;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    g_SDK = NxCreatePhysicsSDK(NX_PHYSICS_SDK_VERSION, &g_Allocator, &g_Stream);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || g_SDK == nullptr)
        return 0;
    const bool convex = (data[0] & 1u) != 0;
    NxMemoryStream stream;
    stream.storeBytes(data + 1, size - 1);

    NxCookedMesh cooked;
    const char* reason = nullptr;
    if (NxReadCookedMesh(stream.getData(), stream.getSize(), convex ? NxCookedMeshKind::Convex : NxCookedMeshKind::Triangle,
                         cooked, &reason))
    {
        for (const NxVec3& p : cooked.points)
            if (!NxIsFinite(p) || p.x < cooked.boundsMin.x || p.x > cooked.boundsMax.x || p.y < cooked.boundsMin.y ||
                p.y > cooked.boundsMax.y || p.z < cooked.boundsMin.z || p.z > cooked.boundsMax.z)
                __builtin_trap();
        for (uint32_t index : cooked.triangles)
            if (index >= cooked.points.size())
                __builtin_trap();
    }
    else if (reason == nullptr)
        __builtin_trap();
    const bool wholeAccepted = reason == nullptr;
    {
        NxMemoryStream front;
        front.storeBytes(data + 1, size - 1);
        NxCookedMesh read;
        const char* frontReason = nullptr;
        const bool accepted = NxReadCookedMesh(static_cast<NxStream&>(front),
                                               convex ? NxCookedMeshKind::Convex : NxCookedMeshKind::Triangle, read,
                                               &frontReason);
        if ((wholeAccepted && !accepted) || (!accepted && frontReason == nullptr))
            __builtin_trap();
        NxMemoryStream again;
        again.storeBytes(data + 1, size - 1);
        if (convex)
        {
            if (NxConvexMesh* mesh = g_SDK->createConvexMesh(static_cast<NxStream&>(again)))
                g_SDK->releaseConvexMesh(*mesh);
        }
        else if (NxTriangleMesh* mesh = g_SDK->createTriangleMesh(static_cast<NxStream&>(again)))
            g_SDK->releaseTriangleMesh(*mesh);
    }

    if (convex)
    {
        if (NxConvexMesh* mesh = g_SDK->createConvexMesh(stream))
            g_SDK->releaseConvexMesh(*mesh);
    }
    else if (NxTriangleMesh* mesh = g_SDK->createTriangleMesh(stream))
    {
        NxVec3 low, high;
        mesh->getLocalBounds(low, high);
        float fraction;
        mesh->raycast(low, high, fraction);
        g_SDK->releaseTriangleMesh(*mesh);
    }
    return 0;
}
