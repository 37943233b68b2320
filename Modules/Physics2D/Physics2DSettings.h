#pragma once

#include "Modules/Physics2D/PhysicsMaterial2D.h"

#include "Runtime/Foundation/Math/Vector2.h"
#include "Runtime/Foundation/Utilities/DynamicArray.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Serialize/ObjectTransfer.h"

#include <cstdint>

// The project's 2D physics settings (global manager slot 16): the world's gravity, the solver's
// iterations and tunables, the layer collision matrix and the query and callback switches. Its
// class start-up makes the 2D world and its clean-up destroys it.
class Physics2DSettings : public GlobalGameManager
{
public:
    using Base = GlobalGameManager;
    static constexpr int32_t kClassID = 19;
    static constexpr int32_t kBaseClassID = 6;
    static constexpr const char* kClassName = "Physics2DSettings";
    static constexpr bool kIsAbstract = false;

    static constexpr int32_t kLayerCount = 32;
    static constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
    static constexpr uint32_t kGravityMetaFlags = 0x200000;
    static constexpr uint32_t kMatrixMetaFlags = 0x1;

    Physics2DSettings(MemoryLabel label, ObjectCreationMode mode);

    int32_t GetClassID() const override { return kClassID; }
    void Awaken(AwakeMode mode) override;
    void CheckConsistency() override;
    void Reset() override;
    KESTO_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static void RegisterClassCallbacks();
    static void InitializeClass();
    static void CleanupClass();

    // True when the two layers do not collide; a layer outside 0-31 logs and counts as colliding.
    bool GetIgnoreLayerCollision(int32_t layerA, int32_t layerB) const;
    void ApplyGravity();
    void ApplySolverSettings();

    const Vector2f& GetGravity() const { return m_Gravity; }
    void SetGravity(const Vector2f& gravity) { m_Gravity = gravity; }
    PPtr<PhysicsMaterial2D> GetDefaultMaterial() const { return m_DefaultMaterial; }
    int32_t GetVelocityIterations() const { return m_VelocityIterations; }
    int32_t GetPositionIterations() const { return m_PositionIterations; }
    float GetVelocityThreshold() const { return m_VelocityThreshold; }
    float GetMinPenetrationForPenalty() const { return m_MinPenetrationForPenalty; }
    bool GetRaycastsHitTriggers() const { return m_RaycastsHitTriggers; }
    void SetRaycastsHitTriggers(bool hits) { m_RaycastsHitTriggers = hits; }
    bool GetRaycastsStartInColliders() const { return m_RaycastsStartInColliders; }
    void SetRaycastsStartInColliders(bool starts) { m_RaycastsStartInColliders = starts; }
    bool GetChangeStopsCallbacks() const { return m_ChangeStopsCallbacks; }
    void SetChangeStopsCallbacks(bool stops) { m_ChangeStopsCallbacks = stops; }
    const DynamicArray<uint32_t>& GetLayerCollisionMatrix() const { return m_LayerCollisionMatrix; }
    void SetLayerCollisionMask(int32_t layer, uint32_t mask);

private:
    void ResetFields();

    Vector2f m_Gravity = Vector2f(0.0f, -9.81f);
    PPtr<PhysicsMaterial2D> m_DefaultMaterial;
    int32_t m_VelocityIterations = 8;
    int32_t m_PositionIterations = 3;
    float m_VelocityThreshold = 1.0f;
    float m_MaxLinearCorrection = 0.2f;
    float m_MaxAngularCorrection = 8.0f;
    float m_MaxTranslationSpeed = 100.0f;
    float m_MaxRotationSpeed = 360.0f;
    float m_MinPenetrationForPenalty = 0.01f;
    float m_BaumgarteScale = 0.2f;
    float m_BaumgarteTimeOfImpactScale = 0.75f;
    float m_TimeToSleep = 0.5f;
    float m_LinearSleepTolerance = 0.01f;
    float m_AngularSleepTolerance = 2.0f;
    bool m_RaycastsHitTriggers = true;
    bool m_RaycastsStartInColliders = true;
    bool m_ChangeStopsCallbacks = false;
    DynamicArray<uint32_t> m_LayerCollisionMatrix{kMemDynamicArray};
};

// The settings in slot 16, or null.
Physics2DSettings* GetPhysics2DSettings();

template <class TransferFunction>
void Physics2DSettings::Transfer(TransferFunction& transfer)
{
    Base::Transfer(transfer);
    transfer.Transfer(m_Gravity, "m_Gravity", kGravityMetaFlags);
    transfer.Transfer(m_DefaultMaterial, "m_DefaultMaterial");
    transfer.Transfer(m_VelocityIterations, "m_VelocityIterations");
    transfer.Transfer(m_PositionIterations, "m_PositionIterations");
    transfer.Transfer(m_VelocityThreshold, "m_VelocityThreshold");
    transfer.Transfer(m_MaxLinearCorrection, "m_MaxLinearCorrection");
    transfer.Transfer(m_MaxAngularCorrection, "m_MaxAngularCorrection");
    transfer.Transfer(m_MaxTranslationSpeed, "m_MaxTranslationSpeed");
    transfer.Transfer(m_MaxRotationSpeed, "m_MaxRotationSpeed");
    transfer.Transfer(m_MinPenetrationForPenalty, "m_MinPenetrationForPenalty");
    transfer.Transfer(m_BaumgarteScale, "m_BaumgarteScale");
    transfer.Transfer(m_BaumgarteTimeOfImpactScale, "m_BaumgarteTimeOfImpactScale");
    transfer.Transfer(m_TimeToSleep, "m_TimeToSleep");
    transfer.Transfer(m_LinearSleepTolerance, "m_LinearSleepTolerance");
    transfer.Transfer(m_AngularSleepTolerance, "m_AngularSleepTolerance");
    transfer.Transfer(m_RaycastsHitTriggers, "m_RaycastsHitTriggers");
    transfer.Transfer(m_RaycastsStartInColliders, "m_RaycastsStartInColliders");
    transfer.Transfer(m_ChangeStopsCallbacks, "m_ChangeStopsCallbacks");
    transfer.Align();
    transfer.Transfer(m_LayerCollisionMatrix, "m_LayerCollisionMatrix", kMatrixMetaFlags);
}
