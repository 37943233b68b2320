#pragma once

#include "Kits/PhysicsKit/NxScene.h"
#include "Kits/PhysicsKit/NxUserAllocator.h"
#include "Kits/PhysicsKit/NxUserOutputStream.h"

#include <cstdint>

class NxCCDSkeleton;
class NxClothMesh;
class NxConvexMesh;
class NxHeightField;
struct NxHeightFieldDesc;
class NxMemoryStream;
class NxStream;
struct NxSimpleTriangleMesh;
class NxTriangleMesh;

// The version word a caller builds against; any other is refused.
constexpr uint32_t NX_PHYSICS_SDK_VERSION = 0x2080300;

// Numbered SDK parameters. Each reads back what was set; 73 and 98 are only kept.
enum NxParameter : uint32_t
{
    NX_SKIN_WIDTH = 1,
    NX_DEFAULT_SLEEP_LIN_VEL_SQUARED = 2,
    NX_DEFAULT_SLEEP_ANG_VEL_SQUARED = 3,
    NX_BOUNCE_THRESHOLD = 4,
    NX_MAX_ANGULAR_VELOCITY = 7,
    NX_CONTINUOUS_CD = 8,
    NX_PARAMETER_73 = 73,
    NX_PARAMETER_98 = 98,
    NX_PARAMS_NUM_VALUES = 99,
};

// What a parameter reads on a new SDK.
float NxGetDefaultParameter(NxParameter parameter);

// The kit's root: parameters and scenes. One SDK lives at a time; creating it again while it
// lives hands out the same one, and each creation is matched by a release.
class NxPhysicsSDK
{
public:
    // Made by NxCreatePhysicsSDK only.
    NxPhysicsSDK(NxUserAllocator& allocator, NxUserOutputStream& outputStream);

    // Unknown numbers are refused with an error report and read as 0.
    void setParameter(NxParameter parameter, float value);
    float getParameter(NxParameter parameter) const;

    NxScene* createScene(const NxSceneDesc& desc);
    void releaseScene(NxScene& scene);
    uint32_t getNbScenes() const { return m_SceneCount; }

    // Meshes built from a cooked stream (NxCooking.h); null, with a report naming what is wrong,
    // when the stream is not a sound cooked mesh of that kind. Release every mesh before the SDK:
    // the library's blocks inside it come from the SDK's allocator.
    NxTriangleMesh* createTriangleMesh(const NxMemoryStream& stream);
    NxConvexMesh* createConvexMesh(const NxMemoryStream& stream);
    // The same, reading one cooked mesh from the stream's front.
    NxTriangleMesh* createTriangleMesh(NxStream& stream);
    NxConvexMesh* createConvexMesh(NxStream& stream);
    void releaseTriangleMesh(NxTriangleMesh& mesh);
    void releaseConvexMesh(NxConvexMesh& mesh);
    uint32_t getNbTriangleMeshes() const { return m_TriangleMeshCount; }
    uint32_t getNbConvexMeshes() const { return m_ConvexMeshCount; }
    // A cloth mesh from a stream NxCookClothMesh wrote; null, with a report, for any other
    // bytes. Released only once no cloth uses it (else refused with a report).
    NxClothMesh* createClothMesh(NxStream& stream);
    void releaseClothMesh(NxClothMesh& mesh);
    uint32_t getNbClothMeshes() const { return m_ClothMeshCount; }

    // A hull for a shape's continuous collision detection; null, with a report, for a mesh
    // that is not a sound hull. Shapes do not own theirs: release it after its shape.
    NxCCDSkeleton* createCCDSkeleton(const NxSimpleTriangleMesh& mesh);
    void releaseCCDSkeleton(NxCCDSkeleton& skeleton);
    uint32_t getNbCCDSkeletons() const { return m_CCDSkeletonCount; }

    // A height field of the description's samples; null, with a report, for a description the
    // field refuses. A release while shapes still stand on it frees it once the last is gone;
    // the count drops at once.
    NxHeightField* createHeightField(const NxHeightFieldDesc& desc);
    void releaseHeightField(NxHeightField& heightField);
    uint32_t getNbHeightFields() const { return m_HeightFieldCount; }

    NxUserAllocator& getAllocator() const { return *m_Allocator; }
    NxUserOutputStream& getOutputStream() const { return *m_OutputStream; }

private:
    friend NxPhysicsSDK* NxCreatePhysicsSDK(uint32_t, NxUserAllocator*, NxUserOutputStream*);
    friend void NxReleasePhysicsSDK(NxPhysicsSDK*);

    NxUserAllocator* m_Allocator;
    NxUserOutputStream* m_OutputStream;
    float m_Parameters[NX_PARAMS_NUM_VALUES];
    uint32_t m_SceneCount = 0;
    uint32_t m_TriangleMeshCount = 0;
    uint32_t m_ConvexMeshCount = 0;
    uint32_t m_CCDSkeletonCount = 0;
    uint32_t m_ClothMeshCount = 0;
    uint32_t m_HeightFieldCount = 0;
    uint32_t m_References = 1;
};

// Null when the version is not this kit's, an argument is missing, or starting is refused.
NxPhysicsSDK* NxCreatePhysicsSDK(uint32_t sdkVersion, NxUserAllocator* allocator, NxUserOutputStream* outputStream);
void NxReleasePhysicsSDK(NxPhysicsSDK* sdk);

// Mesh cooking: started once with its output stream; false when refused.
bool NxInitCooking(NxUserAllocator* allocator, NxUserOutputStream* outputStream);
void NxCloseCooking();

// For showing how the engine copes with a kit that does not start: while set, the SDK or the
// cooking refuses to start.
void NxSetStartRefused(bool refuseSDK, bool refuseCooking);
