#pragma once

#include "Modules/Physics/Cloth.h"

#include "Runtime/Foundation/Math/Matrix3x3.h"

#include <cstdint>
#include <vector>

class SkinnedMeshRenderer;
struct SkinnedClothHandle;

// One simulated vertex's freedom around its skinned position.
struct ClothConstrainCoefficients
{
    float maxDistance = 0.05f;
    float maxDistanceBias = 0.0f;
    float collisionSphereRadius = 0.5f;
    float collisionSphereDistance = 0.0f;

    static const char* GetTypeString() { return "ClothConstrainCoefficients"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(maxDistance, "maxDistance");
        transfer.Transfer(maxDistanceBias, "maxDistanceBias");
        transfer.Transfer(collisionSphereRadius, "collisionSphereRadius");
        transfer.Transfer(collisionSphereDistance, "collisionSphereDistance");
    }
};

// Lets parts of a skinned mesh flap: every vertex follows its skinned position but may stray
// from it up to its max distance. The SkinnedMeshRenderer beside it skins the mesh in the cloth
// pass and hands the vertices over; the cloth job simulates it in a cloth scene and writes the
// results back into the renderer's skinned vertices before drawing. It collides with nothing.
class SkinnedCloth : public Cloth
{
public:
    using Base = Cloth;
    static constexpr int32_t kClassID = 163;
    static constexpr int32_t kBaseClassID = 183;
    static constexpr const char* kClassName = "SkinnedCloth";
    static constexpr bool kIsAbstract = false;

    SkinnedCloth(MemoryLabel label, ObjectCreationMode mode);
    ~SkinnedCloth() override;

    int32_t GetClassID() const override { return kClassID; }
    void Reset() override;
    KESTO_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static void RegisterClassCallbacks();

    void WillDestroyComponent() override;
    void LateUpdate() override;
    void SetEnabled(bool enabled) override;
    void AddToManager() override;
    void RemoveFromManager() override;
    void Create() override;
    void ReleaseCloth() override;

    void ApplyCoefficients();
    void SetSkinnedBuffers(void* positions, void* normals, void* tangents, int32_t stride);
    // On the cloth job's thread, after its scene stepped.
    void WriteBackResults();

    std::vector<ClothConstrainCoefficients>& GetCoefficients() { return m_Coefficients; }
    float GetWorldVelocityScale() const { return m_WorldVelocityScale; }
    void SetWorldVelocityScale(float scale) { m_WorldVelocityScale = scale; }
    float GetWorldAccelerationScale() const { return m_WorldAccelerationScale; }
    void SetWorldAccelerationScale(float scale) { m_WorldAccelerationScale = scale; }
    float GetFade() const { return m_Fade; }
    // What the late step handed the kit last.
    Vector3f GetLastAcceleration() const { return m_LastAcceleration; }
    SkinnedClothHandle* AsHandle() { return reinterpret_cast<SkinnedClothHandle*>(this); }
    static SkinnedCloth* FromHandle(SkinnedClothHandle* handle) { return reinterpret_cast<SkinnedCloth*>(handle); }

private:
    SkinnedMeshRenderer* FindRenderer();
    void LinkRenderer(bool link);
    Vector3f RootPosition();

    float m_Fade = 0.0f;
    float m_FadeTarget = 1.0f;
    float m_FadeTime = 0.1f;
    bool m_PlaceAtSkin = true;
    uint8_t* m_OutPositions = nullptr;
    uint8_t* m_OutNormals = nullptr;
    uint8_t* m_OutTangents = nullptr;
    int32_t m_OutStride = 0;
    Matrix3x3f m_RootRotation;
    Vector3f m_LastRootPosition = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f m_LastRootVelocity = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f m_LastAcceleration = Vector3f(0.0f, 0.0f, 0.0f);
    float m_WorldVelocityScale = 0.5f;
    float m_WorldAccelerationScale = 1.0f;
    BehaviourListNode m_LateNode{this};
    std::vector<ClothConstrainCoefficients> m_Coefficients;
};

template <class TransferFunction>
void SkinnedCloth::Transfer(TransferFunction& transfer)
{
    Base::Transfer(transfer);
    if constexpr (!TransferFunction::kIsRemapping)
    {
        transfer.Transfer(m_WorldVelocityScale, "m_WorldVelocityScale");
        transfer.Transfer(m_WorldAccelerationScale, "m_WorldAccelerationScale");
        transfer.Transfer(m_Coefficients, "m_Coefficients", 1);
    }
}
