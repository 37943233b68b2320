#pragma once

#include "Runtime/Foundation/Math/Vector2.h"
#include "Runtime/Foundation/Math/Vector3.h"
#include "Runtime/Foundation/Math/Vector4.h"
#include "Runtime/Foundation/Memory/LabelledStlAllocator.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Renderers/Mesh.h"
#include "Runtime/Serialize/ObjectTransfer.h"

#include <cstdint>
#include <vector>

class NxCloth;
class NxClothMesh;
class NxScene;
struct NxClothDesc;

template <class T>
using ClothArray = std::vector<T, LabelledStlAllocator<T, kMemVertexData>>;

// The base of the interactive and skinned cloth: the settings both share, the simulation data
// made from a mesh (welded positions, with separate render vertices where the mesh has seams),
// the kit cloth they drive, its sleep while disabled or unseen, and the render arrays brought
// up to date after each simulation, vertices made by tearing included. Main thread, but for the
// kit writing the receive buffers while a cloth job runs.
class Cloth : public Behaviour
{
public:
    using Base = Behaviour;
    static constexpr int32_t kClassID = 183;
    static constexpr int32_t kBaseClassID = 8;
    static constexpr const char* kClassName = "Cloth";
    static constexpr bool kIsAbstract = true;

    static constexpr float kWakeCounter = 0.39999998f;
    static constexpr uint32_t kPressureFlag = 1;
    static constexpr uint32_t kStaticFlag = 2;
    static constexpr uint32_t kNoCollisionFlag = 4;
    static constexpr uint32_t kSelfCollisionFlag = 8;
    static constexpr uint32_t kGravityFlag = 0x20;
    static constexpr uint32_t kBendingFlag = 0x40;
    static constexpr uint32_t kDampingFlag = 0x100;
    static constexpr uint32_t kTwoWayFlag = 0x200;
    static constexpr uint32_t kTearableFlag = 0x1000;

    Cloth(MemoryLabel label, ObjectCreationMode mode);
    ~Cloth() override;

    int32_t GetClassID() const override { return kClassID; }
    void Awaken(AwakeMode mode) override;
    void Deactivate(int32_t mode) override;
    void Reset() override;
    KESTO_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static void RegisterClassCallbacks();
    static void InitializeClass();
    static void CleanupClass();

    void FixedUpdate() override;
    void SetEnabled(bool enabled) override;
    // Brings the render arrays up to the kit's last results (torn vertices included).
    virtual void UpdateRenderData();
    virtual void Sleep();
    virtual void Wake();
    virtual void Create() = 0;
    virtual void ReleaseCloth();
    // A reason to keep the cloth asleep comes (true) or goes (false).
    void SetSuspended(bool suspended);

    float GetBendingStiffness() const { return m_BendingStiffness; }
    void SetBendingStiffness(float value);
    float GetStretchingStiffness() const { return m_StretchingStiffness; }
    void SetStretchingStiffness(float value);
    float GetDamping() const { return m_Damping; }
    void SetDamping(float value);
    float GetThickness() const { return m_Thickness; }
    void SetThickness(float value);
    bool GetUseGravity() const { return m_UseGravity; }
    void SetUseGravity(bool value);
    bool GetSelfCollision() const { return m_SelfCollision; }
    void SetSelfCollision(bool value);
    Vector3f GetExternalAcceleration() const { return m_ExternalAcceleration; }
    void SetExternalAcceleration(const Vector3f& value) { m_ExternalAcceleration = value; }
    Vector3f GetRandomAcceleration() const { return m_RandomAcceleration; }
    void SetRandomAcceleration(const Vector3f& value) { m_RandomAcceleration = value; }
    PPtr<Mesh> GetMesh() const { return m_Mesh; }
    void SetMesh(PPtr<Mesh> mesh) { m_Mesh = mesh; }

    NxCloth* GetKitCloth() const { return m_KitCloth; }
    NxScene* GetClothScene() const { return m_ClothScene; }
    int32_t GetSuspendCount() const { return m_SuspendCount; }
    bool IsPutToSleep() const { return m_Asleep; }
    bool NeedsWake() const { return m_NeedsWake; }

    uint32_t GetSimulatedVertexCount() const { return m_VertexCount; }
    uint32_t GetKitVertexCount() const { return m_KitVertexCount; }
    // The renderer consumed the kit's data.
    void ConsumeKitData() { m_KitVertexCount = 0; }
    bool HasFreshKitData() const { return m_KitVertexCount != 0; }
    uint32_t GetRenderVertexCount() const { return m_RenderVertexCount; }
    uint32_t GetRenderIndexCount() const { return m_RenderIndexCount; }
    const Vector3f* GetRenderPositions() const { return m_DrawnPositions->data(); }
    const Vector3f* GetRenderNormals() const { return m_DrawnNormals->data(); }
    const uint16_t* GetRenderIndices() const { return m_DrawnIndices->data(); }
    const ClothArray<Vector3f>& GetSimulatedPositions() const { return m_Positions; }
    const ClothArray<uint16_t>& GetWeldMap() const { return m_WeldMap; }
    ClothArray<uint32_t>& GetColors() { return m_Colors; }
    const ClothArray<Vector2f>& GetUV0() const { return m_UV0; }
    const ClothArray<Vector2f>& GetUV1() const { return m_UV1; }
    const ClothArray<Vector4f>& GetTangents() const { return m_Tangents; }

protected:
    // The mesh as simulation data (see the header comment); false when it cannot be read.
    bool SetupMeshData(bool toWorld, bool keepSeams, int tearMultiplier);
    // Null, with "Failed cooking cloth" logged, when cooking fails.
    NxClothMesh* CookClothMesh(bool tearable);
    // The fields both cloths give the kit; false when the mesh does not cook.
    bool SetupClothDesc(NxClothDesc& desc, bool tearable);
    void SetKitFlag(uint32_t flag, bool on);
    // The number of mesh vertices the cloth was built from.
    uint32_t GetMeshVertexCount() const { return m_MeshVertexCount; }
    // Logs and replaces a value outside its range; true when the stored value changed.
    static float Bounded(float value, bool aboveZero, bool atMostOne);
    bool StoreSetting(float& field, float value, bool aboveZero, bool atMostOne);

    PPtr<Mesh> m_Mesh;
    float m_BendingStiffness = 0.0f;
    float m_StretchingStiffness = 1.0f;
    float m_Damping = 0.0f;
    float m_Thickness = 0.2f;
    bool m_UseGravity = true;
    bool m_SelfCollision = false;
    Vector3f m_ExternalAcceleration = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f m_RandomAcceleration = Vector3f(0.0f, 0.0f, 0.0f);

    NxCloth* m_KitCloth = nullptr;
    NxScene* m_ClothScene = nullptr;
    int32_t m_SuspendCount = 0;
    bool m_Asleep = false;
    bool m_NeedsWake = false;
    uint32_t m_VertexCount = 0;
    uint32_t m_KitVertexCount = 0;
    uint32_t m_RenderVertexCount = 0;
    uint32_t m_IndexCount = 0;
    uint32_t m_KitIndexCount = 0;
    uint32_t m_RenderIndexCount = 0;
    uint32_t m_MeshVertexCount = 0;
    ClothArray<Vector3f> m_Positions;
    ClothArray<Vector3f> m_Normals;
    ClothArray<Vector3f> m_RenderPositions;
    ClothArray<Vector3f> m_RenderNormals;
    ClothArray<uint16_t> m_RenderIndices;
    ClothArray<Vector3f>* m_DrawnPositions = &m_Positions;
    ClothArray<Vector3f>* m_DrawnNormals = &m_Normals;
    ClothArray<uint16_t>* m_DrawnIndices = &m_Indices;
    ClothArray<uint16_t> m_Indices;
    ClothArray<Vector4f> m_Tangents;
    ClothArray<Vector2f> m_UV0;
    ClothArray<Vector2f> m_UV1;
    ClothArray<uint32_t> m_Colors;
    ClothArray<uint16_t> m_ParentIndices;
    uint32_t m_KitParentCount = 0;
    // For each mesh vertex the simulated vertex it shows; kept only while the mesh has seams.
    ClothArray<uint16_t> m_WeldMap;
    // Each mesh vertex's welded vertex, seams or not (the normals and the skin follow it).
    ClothArray<uint16_t> m_MeshToSimulated;
    BehaviourListNode m_FixedNode{this};
};

template <class TransferFunction>
void Cloth::Transfer(TransferFunction& transfer)
{
    Base::Transfer(transfer);
    if constexpr (!TransferFunction::kIsRemapping)
    {
        transfer.Transfer(m_BendingStiffness, "m_BendingStiffness");
        transfer.Transfer(m_StretchingStiffness, "m_StretchingStiffness");
        transfer.Transfer(m_Damping, "m_Damping");
        transfer.Transfer(m_Thickness, "m_Thickness");
        transfer.Transfer(m_UseGravity, "m_UseGravity");
        transfer.Transfer(m_SelfCollision, "m_SelfCollision");
        transfer.Align();
        transfer.Transfer(m_ExternalAcceleration, "m_ExternalAcceleration");
        transfer.Transfer(m_RandomAcceleration, "m_RandomAcceleration");
    }
}
