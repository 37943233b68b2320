#pragma once

#include "Modules/Physics/Cloth.h"

#include "Runtime/Objects/PPtr.h"

#include <cstdint>
#include <vector>

class Collider;

// A collider the cloth hangs from.
struct ClothAttachment
{
    PPtr<Collider> m_Collider;
    bool m_TwoWayInteraction = false;
    bool m_Tearable = false;

    static const char* GetTypeString() { return "ClothAttachment"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Collider, "m_Collider");
        if constexpr (!TransferFunction::kIsRemapping)
        {
            transfer.Transfer(m_TwoWayInteraction, "m_TwoWayInteraction");
            transfer.Transfer(m_Tearable, "m_Tearable");
            transfer.Align();
        }
    }
};

// A free cloth made from a mesh in the main scene, in world space: it collides with and can
// push bodies, hangs from colliders, holds an inner pressure and tears. A ClothRenderer on the
// same game object draws it. While asleep it is static and collides with nothing.
class InteractiveCloth : public Cloth
{
public:
    using Base = Cloth;
    static constexpr int32_t kClassID = 160;
    static constexpr int32_t kBaseClassID = 183;
    static constexpr const char* kClassName = "InteractiveCloth";
    static constexpr bool kIsAbstract = false;

    InteractiveCloth(MemoryLabel label, ObjectCreationMode mode);
    ~InteractiveCloth() override;

    int32_t GetClassID() const override { return kClassID; }
    void Awaken(AwakeMode mode) override;
    void Reset() override;
    KESTO_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static void RegisterClassCallbacks();

    void FixedUpdate() override;
    void AddToManager() override;
    void RemoveFromManager() override;
    void UpdateRenderData() override;
    void Sleep() override;
    void Wake() override;
    void Create() override;

    float GetFriction() const { return m_Friction; }
    void SetFriction(float value);
    float GetDensity() const { return m_Density; }
    void SetDensity(float value);
    float GetPressure() const { return m_Pressure; }
    void SetPressure(float value);
    float GetCollisionResponse() const { return m_CollisionResponse; }
    void SetCollisionResponse(float value);
    float GetTearFactor() const { return m_TearFactor; }
    void SetTearFactor(float value);
    float GetAttachmentTearFactor() const { return m_AttachmentTearFactor; }
    void SetAttachmentTearFactor(float value);
    float GetAttachmentResponse() const { return m_AttachmentResponse; }
    void SetAttachmentResponse(float value);
    bool IsTorn() const { return m_Torn; }
    std::vector<ClothAttachment>& GetAttachedColliders() { return m_AttachedColliders; }
    // How many times a kit cloth was made: re-creation shows in it.
    uint32_t GetCreationCount() const { return m_CreationCount; }

private:
    void NoteTearing();

    float m_Friction = 0.5f;
    float m_Density = 1.0f;
    float m_Pressure = 0.0f;
    float m_CollisionResponse = 0.0f;
    float m_TearFactor = 0.0f;
    float m_AttachmentTearFactor = 0.5f;
    float m_AttachmentResponse = 0.2f;
    std::vector<ClothAttachment> m_AttachedColliders;
    bool m_Torn = false;
    PPtr<Mesh> m_CreatedFrom;
    uint32_t m_CreationCount = 0;
};

template <class TransferFunction>
void InteractiveCloth::Transfer(TransferFunction& transfer)
{
    Base::Transfer(transfer);
    transfer.Transfer(m_Mesh, "m_Mesh");
    if constexpr (!TransferFunction::kIsRemapping)
    {
        transfer.Transfer(m_Friction, "m_Friction");
        transfer.Transfer(m_Density, "m_Density");
        transfer.Transfer(m_Pressure, "m_Pressure");
        transfer.Transfer(m_CollisionResponse, "m_CollisionResponse");
        transfer.Transfer(m_AttachmentTearFactor, "m_AttachmentTearFactor");
        transfer.Transfer(m_AttachmentResponse, "m_AttachmentResponse");
        transfer.Transfer(m_TearFactor, "m_TearFactor");
    }
    transfer.Transfer(m_AttachedColliders, "m_AttachedColliders");
}
