#pragma once

#include "Runtime/Player/ModuleInterfaces.h"

#include <unordered_set>

// The physics module as the rest of the engine sees it; one instance, published while the
// physics manager's class is initialised.
class PhysicsModule final : public IPhysics
{
public:
    // Releases the physics meshes and height fields still alive: their library blocks must go
    // before the SDK.
    ~PhysicsModule();

    void SetRigidbodyState(Object& body, const RigidbodyState& state) override;
    RigidbodyState GetRigidbodyState(Object& body) override;
    Vector3f GetRigidbodyVelocity(Object& body) override;
    Vector3f GetGravity() override;

    CookedMeshStream* CookMesh(Mesh& mesh, PhysicsMeshKind kind) override;
    PhysicsMesh* CreateCollisionMesh(Mesh& mesh, PhysicsMeshKind kind, const Matrix4x4f& matrix, bool transform) override;
    PhysicsMesh* CreateMeshFromStream(PhysicsMeshKind kind, CookedMeshStream& stream) override;
    void ReleaseCookedStream(CookedMeshStream* stream) override;
    // Nothing for an object of another class.
    void SetCapsuleHeight(Object& capsule, float height) override;
    int32_t GetColliderMaterialID(Object& collider) override;
    // A handle this module did not make, or made and already released, is ignored.
    void ReleaseTriangleMesh(PhysicsMesh* mesh) override;
    void ReleaseConvexMesh(PhysicsMesh* mesh) override;
    // Likewise a height field not made here, or released already.
    void ReleaseHeightField(PhysicsHeightField* heightField) override;
    PhysicsHeightField* CreateHeightField(const HeightFieldDescription& description) override;
    bool ReloadHeightField(PhysicsHeightField* heightField, const HeightFieldDescription& description) override;
    void SetSkinnedClothVertices(SkinnedClothHandle* cloth, const void* vertices, const void* normals,
                                 const void* tangents, int32_t stride) override;

    size_t GetLivePhysicsMeshCount() const { return m_LiveMeshes.size(); }
    size_t GetLiveHeightFieldCount() const { return m_LiveHeightFields.size(); }

private:
    void ReleasePhysicsMesh(PhysicsMesh* mesh);

    // Main thread only: meshes are built and released there (cooking alone runs on the
    // loading thread).
    std::unordered_set<PhysicsMesh*> m_LiveMeshes;
    std::unordered_set<PhysicsHeightField*> m_LiveHeightFields;
};
