#pragma once

#include "Modules/Physics/Collider.h"

#include "Runtime/Foundation/Math/Matrix3x3.h"
#include "Runtime/Foundation/Math/Vector3.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Renderers/Mesh.h"

#include <cstdint>
#include <vector>

class MemoryStream;
class NxStream;

// Collides with the triangles of a Mesh, or with the convex hull of its vertices when convex.
// An unscaled collider shares the mesh's own kit mesh; a scaled or mirrored one cooks the scale
// into a kit mesh of its own, released with its shape. The mesh tells its users when it goes.
class MeshCollider : public Collider
{
public:
    using Base = Collider;
    static constexpr int32_t kClassID = 64;
    static constexpr int32_t kBaseClassID = 56;
    static constexpr const char* kClassName = "MeshCollider";
    static constexpr bool kIsAbstract = false;
    static constexpr int32_t kVersion = 2;
    static constexpr uint32_t kSmoothSphereMeshFlag = 1;

    MeshCollider(MemoryLabel label, ObjectCreationMode mode);
    ~MeshCollider() override;

    int32_t GetClassID() const override { return kClassID; }
    void Awaken(AwakeMode mode) override;
    void Reset() override;
    KESTO_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Base::Transfer(transfer);
        transfer.SetVersion(kVersion);
        transfer.Transfer(m_SmoothSphereCollisions, "m_SmoothSphereCollisions");
        transfer.Transfer(m_Convex, "m_Convex");
        transfer.Align();
        transfer.Transfer(m_Mesh, "m_Mesh");
    }

    static void RegisterClassCallbacks();
    static void InitializeClass();

    void Create(const Object* ignoreBody) override;
    void ScaleChanged() override { Create(nullptr); }
    void Cleanup() override;
    void Recreate() override;
    void TransformChanged(int32_t mask) override;
    void UpdateStaticPose() override;

    PPtr<Mesh> GetSharedMesh() const { return m_Mesh; }
    void SetSharedMesh(PPtr<Mesh> mesh);
    bool GetConvex() const { return m_Convex; }
    void SetConvex(bool convex);
    bool GetSmoothSphereCollisions() const { return m_SmoothSphereCollisions; }
    void SetSmoothSphereCollisions(bool smooth);
    bool SharesMesh() const { return m_SharesMesh; }
    int32_t GetBuiltFromInstanceID() const { return m_BuiltFrom; }

    // The positions and 16-bit triangle indices of every sub-mesh (strips as lists), with equal
    // positions merged; false (with the error said) for a mesh that is not readable or holds
    // other primitives than triangles, false alone for one without vertices.
    static bool ExtractCollisionData(const Mesh& mesh, std::vector<Vector3f>& vertices, std::vector<uint16_t>& indices,
                                     std::vector<int32_t>& remap);
    // Cooks the mesh, its vertices moved by the scale matrix unless the scale kind is 0, into
    // the stream.
    static bool CookMesh(const Mesh& mesh, bool convex, const Matrix3x3f& scale, int32_t scaleKind, NxStream& stream);
    // The kit triangle or convex mesh of the cooked mesh; null when cooking fails.
    static void* CreateKitMesh(const Mesh& mesh, bool convex, const Matrix3x3f& scale, int32_t scaleKind);
    // Cooked with no scale into a new stream the caller deletes; null when cooking fails.
    static MemoryStream* CookMeshToStream(const Mesh& mesh, bool convex);

private:
    void BuildShape(const void* kitMesh, bool convex, const Object* ignoreBody);
    void ReleasePrivateMesh(const void* kitMesh, bool convex);

    bool m_SmoothSphereCollisions = false;
    bool m_Convex = false;
    bool m_SharesMesh = false;
    PPtr<Mesh> m_Mesh;
    int32_t m_BuiltFrom = 0;
    MeshUserNode m_MeshUser{this};
};
