#pragma once

#include "Runtime/Foundation/Geometry/AABB.h"
#include "Runtime/Foundation/Geometry/MinMaxAABB.h"
#include "Runtime/Foundation/Geometry/Ray.h"
#include "Runtime/Foundation/Math/Quaternion.h"
#include "Runtime/Foundation/Math/Vector3.h"
#include "Runtime/Foundation/Utilities/DynamicArray.h"

#include <cstddef>
#include <cstdint>

// The core never links to its optional modules: each module publishes one object behind an
// abstract interface when it starts (and null when it shuts down), and core code asks here,
// skipping its work when the answer is null. Every pointer is null at start and written on
// the main thread only.
//
// The operations below are those whose shape the core fixes; the modules that implement an
// interface add the rest of its operations, in their slot order, when they land.

class AudioClip;
class AudioCustomFilter;
class MonoBehaviour;
struct RendererNode;
class WWW;
enum class AwakeMode : int32_t;
namespace AudioKit
{
class DSP;
}

// Audio module: published once, never withdrawn. The operations in their slot order.
class IAudio
{
public:
    virtual void SetPause(bool paused) = 0;
    virtual void FixedUpdate() = 0;
    virtual void Update() = 0;
    virtual void StopVideoTextures() = 0;
    virtual void UpdateVideoTextures() = 0;
    virtual void PauseVideoTextures() = 0;
    // A clip reading from a web request; null (nothing left behind) when it cannot.
    virtual AudioClip* CreateAudioClip(WWW* request, bool is3D, bool streamWhileDownloading, bool compressed, int type) = 0;
    // A clip of a finished download's bytes, kept compressed in memory.
    virtual AudioClip* CreateCompressedAudioClip(WWW* request) = 0;
    virtual bool IsSupportedAudioPath(const char* path) = 0;
    virtual AudioKit::DSP* GetOrCreateCustomFilterDSP(AudioCustomFilter* filter) = 0;
    virtual AudioCustomFilter* CreateCustomFilter(MonoBehaviour* behaviour) = 0;
    virtual AudioKit::DSP* GetCustomFilterDSP(AudioCustomFilter* filter) = 0;
    virtual void SetDSPBypass(AudioKit::DSP* dsp, bool bypass) = 0;
    virtual void AwakenAudioManager(AwakeMode mode) = 0;

protected:
    ~IAudio() = default;
};

class Object;
class Matrix4x4f;
class Mesh;
// What the physics module cooks from a mesh and the physics meshes it builds: opaque to the
// core, defined and owned by the module.
struct CookedMeshStream;
struct PhysicsMesh;
// A skinned renderer's cloth of the physics module.
struct SkinnedClothHandle;
// A height field the physics module built (the terrain's collision surface), opaque to the core.
struct PhysicsHeightField;

// What a height field is built from: rows × columns 32-bit samples, row r and column c at
// r × columns + c, sampleStride bytes apart. A sample holds the raw height in bits 0-15 (signed),
// the 7-bit materials of its cell's two triangles in bits 16-22 and 24-30, and in bit 23 whether
// the cell is split along its diagonal to the sample one row and one column further. Rows run
// along x, columns along z.
struct HeightFieldDescription
{
    // 16-bit heights with per-triangle materials: the only format there is.
    static constexpr uint32_t kHeightsWithTriangleMaterials = 1;

    uint32_t rows = 0;
    uint32_t columns = 0;
    uint32_t format = kHeightsWithTriangleMaterials;
    uint32_t sampleStride = 4;
    const uint32_t* samples = nullptr;
    float verticalExtent = 0.0f;
    float thickness = 0.0f;
    float convexEdgeThreshold = 0.0f;
    uint32_t flags = 0;
};

enum class PhysicsMeshKind : int32_t
{
    Triangle = 0,
    Convex = 1,
};

// A rigidbody's motion as network synchronisation packs it.
struct RigidbodyState
{
    Vector3f position;
    Quaternionf rotation = Quaternionf::identity();
    Vector3f velocity;
    Vector3f angularVelocity;
};

// 3D physics module. A body is a Rigidbody; for any other object the body operations do
// nothing and answer a body at rest at the origin.
class IPhysics
{
public:
    virtual void SetRigidbodyState(Object& body, const RigidbodyState& state) = 0;
    virtual RigidbodyState GetRigidbodyState(Object& body) = 0;
    virtual Vector3f GetRigidbodyVelocity(Object& body) = 0;
    // The physics settings' gravity, not the kit's.
    virtual Vector3f GetGravity() = 0;
    // Mesh operations. The module overrides them; as they stand they cook nothing, so meshes
    // keep no physics-mesh cache.
    // Cooks the mesh's triangles or points into a new stream (runs on the loading thread).
    virtual CookedMeshStream* CookMesh(Mesh& /*mesh*/, PhysicsMeshKind /*kind*/) { return nullptr; }
    // Cooks and builds a physics mesh now, the vertices moved by the matrix when transform is
    // set; null when cooking fails (a mesh without CPU vertex data among others).
    virtual PhysicsMesh* CreateCollisionMesh(Mesh& /*mesh*/, PhysicsMeshKind /*kind*/, const Matrix4x4f& /*matrix*/,
                                             bool /*transform*/)
    {
        return nullptr;
    }
    virtual PhysicsMesh* CreateMeshFromStream(PhysicsMeshKind /*kind*/, CookedMeshStream& /*stream*/) { return nullptr; }
    virtual void ReleaseCookedStream(CookedMeshStream* /*stream*/) {}
    // A capsule collider's height, as its own setter sets it.
    virtual void SetCapsuleHeight(Object& /*capsule*/, float /*height*/) {}
    // The instance ID a collider holds in "m_Material", 0 for none: what the unused-asset walk
    // reads of colliders.
    virtual int32_t GetColliderMaterialID(Object& /*collider*/) { return 0; }
    virtual void ReleaseTriangleMesh(PhysicsMesh* /*mesh*/) {}
    virtual void ReleaseConvexMesh(PhysicsMesh* /*mesh*/) {}
    // Height fields. As they stand no field is built, so terrains have no collision surface.
    virtual void ReleaseHeightField(PhysicsHeightField* /*heightField*/) {}
    // Null when the module cannot build it (no physics kit, or a description the kit refuses).
    virtual PhysicsHeightField* CreateHeightField(const HeightFieldDescription& /*description*/) { return nullptr; }
    // Loads a new description into a live height field, seen at once by the shapes on it; false,
    // with the field as it was, when refused.
    virtual bool ReloadHeightField(PhysicsHeightField* /*heightField*/, const HeightFieldDescription& /*description*/)
    {
        return false;
    }
    // Hands a renderer's CPU-skinned vertices (normals and tangents null when absent) to its
    // skinned cloth.
    virtual void SetSkinnedClothVertices(SkinnedClothHandle* /*cloth*/, const void* /*vertices*/, const void* /*normals*/,
                                         const void* /*tangents*/, int32_t /*stride*/)
    {
    }

protected:
    ~IPhysics() = default;
};

struct RaycastSegment;

// A hit of the module ray casts: where, the surface normal, the collider's instance ID and that
// of its rigidbody (the collider's own when it has none).
struct RaycastModuleHit
{
    Vector3f point;
    Vector3f normal;
    int32_t colliderInstanceID = 0;
    int32_t bodyInstanceID = 0;
};

// One segment's hit in a batch ray cast.
struct RaycastBatchResult
{
    int32_t segmentIndex = 0;
    RaycastModuleHit hit;
};

// 3D physics module: ray casts for lens flares and particle collision.
class IRaycast
{
public:
    virtual ~IRaycast() = default;
    // Each segment's nearest hit on a collider that is not a trigger, on the mask's layers (only
    // static colliders when asked), written in segment order into results, which has room for
    // one per segment; the number written. Worker threads call it while the scene is not stepped.
    virtual size_t BatchRaycast(const RaycastSegment* segments, size_t count, RaycastBatchResult* results,
                                uint32_t layerMask, bool staticOnly) = 0;
    // The nearest hit along the ray (unit direction) within the distance; main thread.
    virtual bool Raycast(const Ray& ray, float maxDistance, RaycastModuleHit& hit, uint32_t layerMask) = 0;
};

// 2D physics world; published for completeness, nothing reads it back.
class IPhysics2D
{
public:
    virtual ~IPhysics2D() = default;
    virtual void Step() = 0;
    virtual void Interpolate() = 0;
};

// Terrain module, published when the terrain data class initialises. A heightmap is the
// module's own; a terrain instance is the native side of a scripting terrain component.
class Heightmap;
class TerrainInstance;
class ITerrainManager
{
public:
    virtual ~ITerrainManager() = default;
    // The heightmap's physics height field, built on first request; null without a physics module
    // or samples.
    virtual PhysicsHeightField* GetPhysicsHeightField(Heightmap& heightmap) = 0;
    // The kit material index of the heightmap's default physic material, 0 when none.
    virtual int32_t GetPhysicMaterialIndex(const Heightmap& heightmap) = 0;
    virtual Vector3f GetHeightmapSize(const Heightmap& heightmap) = 0;
    // The world height of the terrain data (which must be a TerrainData) placed at terrainPosition
    // under the point; false for another object or a point outside the terrain in x or z.
    // Reads only: crowd jobs ask from worker threads.
    virtual bool GetHeightAtPoint(const Object* terrainData, const Vector3f& terrainPosition, const Vector3f& point,
                                  float& height) = 0;
    // Prepares the terrains for the current camera; cameras call it only with a mask that is
    // not 0.
    virtual void CullAllTerrains(uint32_t cullingMask) = 0;
    // Lists the terrain (again) and makes it the active one.
    virtual void AddTerrain(TerrainInstance& terrain) = 0;
    // The active terrain becomes null when it is the one removed, whoever else stays listed.
    virtual void RemoveTerrain(TerrainInstance& terrain) = 0;
    virtual TerrainInstance* GetActiveTerrain() = 0;
    // The enabled terrains in the order they were first enabled.
    virtual const DynamicArray<TerrainInstance*>& GetTerrainList() = 0;
    // The current camera's terrain renderer nodes and their world boxes, which culling walks
    // as its last node list; the arrays stay the terrain's.
    virtual void CollectTerrainRenderers(const RendererNode*& nodes, const AABB*& bounds, size_t& count) = 0;
};

// The inputs of the animator module's job that writes one skinned renderer's palette:
// out[i] = base x TRS(pose of node skeletonIndices[i]) x bindPoses[i].
struct AnimatorSkinningJob
{
    const void* globalSkeletonPose = nullptr;
    const uint16_t* skeletonIndices = nullptr;
    float base[16] = {};
    int32_t boneCount = 0;
    const Matrix4x4f* bindPoses = nullptr;
    Matrix4x4f* outMatrices = nullptr;
};

// Animator module: the evaluated skeleton pose and bone mapping for skinned meshes whose
// animator has no transform hierarchy.
class IAnimation
{
public:
    virtual ~IAnimation() = default;
    // The animator's evaluated global skeleton pose; null until one is ready.
    virtual const void* GetGlobalSkeletonPose(Object& animator) = 0;
    // World matrices of the skeleton nodes (from the avatar's resting pose before the first
    // evaluation); false when they cannot be given.
    virtual bool GetBoneMatrices(Object& animator, const uint16_t* skeletonIndices, int32_t count,
                                      Matrix4x4f* outMatrices) = 0;
    // A job function taking an AnimatorSkinningJob; null when the module offers none.
    virtual void* (*GetSkinningMatricesJob())(void*) = 0;
    // Maps bone name hashes to skeleton node indices; false (with the module's own error) for an
    // animator without skeleton data or a hash the skeleton lacks.
    virtual bool MapBonesToSkeleton(Object& animator, const uint32_t* boneNameHashes, int32_t count,
                                    uint16_t* outIndices) = 0;
};

// Legacy animation module: animation state for the legacy network synchronisation. Each state
// is one record of kRecordSize bytes: enabled (byte 0), weight (float at 4), time (float at 8).
class IAnimationStateNetworkProvider
{
public:
    static constexpr size_t kRecordSize = 12;
    virtual ~IAnimationStateNetworkProvider() = default;
    // The component's state count, its states built first.
    virtual int32_t GetStateCount(Object& animation) = 0;
    // The records of the first count states; the buffer holds count records.
    virtual void Pack(Object& animation, uint8_t* buffer, int32_t count) = 0;
    // Applies at most count records from the received bytes, never more than they hold or than
    // the component has states; records with a non-finite weight or time are refused.
    virtual void Unpack(Object& animation, const uint8_t* buffer, int32_t count, size_t byteLength) = 0;
};

IAudio* GetIAudio();
void SetIAudio(IAudio* audio);
// Fills the frame's audio slots (fixed step, frame, video textures, pause) and the level-change
// listener that pauses the video textures with calls through the published IAudio; each does
// nothing while none is published.
void InstallIAudioLoopHooks();
IPhysics* GetIPhysics();
void SetIPhysics(IPhysics* physics);
IRaycast* GetIRaycast();
void SetIRaycast(IRaycast* raycast);
ITerrainManager* GetITerrainManager();
void SetITerrainManager(ITerrainManager* terrainManager);
IAnimation* GetIAnimation();
void SetIAnimation(IAnimation* animation);
IAnimationStateNetworkProvider* GetAnimationStateNetworkProvider();
void SetAnimationStateNetworkProvider(IAnimationStateNetworkProvider* provider);
IPhysics2D* GetIPhysics2D();
void SetIPhysics2D(IPhysics2D* physics2D);

// The colour space rendering code works in: the player settings' colour space when the
// device reads and writes sRGB textures, else 0 (gamma); -1 while there are no player settings.
int32_t QueryColorSpace();

// A segment of the batch ray cast: a leading word the box tests ignore, then the two ends.
struct RaycastSegment
{
    int32_t tag = 0;
    Vector3f start;
    Vector3f end;
};
static_assert(sizeof(RaycastSegment) == 28);

// Whether the segment's own box overlaps or touches any of the boxes.
bool SegmentBoundsOverlapAny(const RaycastSegment& segment, const AABB* boxes, size_t boxCount);
// The box around every end point; the inverted box for no segments.
MinMaxAABB ComputeSegmentsBounds(const RaycastSegment* segments, size_t count);
