#include "Modules/Physics2D/Physics2DSettings.h"

#include "Modules/Physics2D/Box2DAdapter.h"
#include "Modules/Physics2D/Physics2DWorld.h"

#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Foundation/Log/FormatString.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Serialize/FormerFieldNameRegistry.h"

#include <algorithm>

namespace
{
constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kMinTunable = 0.0001f;
constexpr float kMaxTunable = 1000000.0f;
constexpr float kMaxPolygonRadius = 1.0f;

float ClampTunable(float value, float high = kMaxTunable)
{
    return std::clamp(value, kMinTunable, high);
}
} // namespace

Physics2DSettings::Physics2DSettings(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode)
{
    // Objects are also made on the loading thread, which must not touch the world: the values
    // reach it when the object is awakened on the main thread.
    ResetFields();
}

void Physics2DSettings::RegisterClassCallbacks()
{
    ClassRegistration<Physics2DSettings>::RegisterClassCallbacks(&Physics2DSettings::InitializeClass, nullptr,
                                                                 &Physics2DSettings::CleanupClass);
}

void Physics2DSettings::InitializeClass()
{
    // Files that still carry "m_DeleteStopsCallbacks" load it into m_ChangeStopsCallbacks.
    RegisterRenamedFieldsOfClass(kClassName);
    CreatePhysics2DWorld();
}

void Physics2DSettings::CleanupClass()
{
    DestroyPhysics2DWorld();
}

void Physics2DSettings::Awaken(AwakeMode mode)
{
    Base::Awaken(mode);
    ApplyGravity();
    ApplySolverSettings();
}

void Physics2DSettings::Reset()
{
    Base::Reset();
    ResetFields();
    ApplySolverSettings();
}

void Physics2DSettings::ResetFields()
{
    m_Gravity = Vector2f(0.0f, -9.81f);
    m_DefaultMaterial = PPtr<PhysicsMaterial2D>();
    m_VelocityIterations = 8;
    m_PositionIterations = 3;
    m_VelocityThreshold = 1.0f;
    m_MaxLinearCorrection = 0.2f;
    m_MaxAngularCorrection = 8.0f;
    m_MaxTranslationSpeed = 100.0f;
    m_MaxRotationSpeed = 360.0f;
    m_MinPenetrationForPenalty = 0.01f;
    m_BaumgarteScale = 0.2f;
    m_BaumgarteTimeOfImpactScale = 0.75f;
    m_TimeToSleep = 0.5f;
    m_LinearSleepTolerance = 0.01f;
    m_AngularSleepTolerance = 2.0f;
    m_RaycastsHitTriggers = true;
    m_RaycastsStartInColliders = true;
    m_ChangeStopsCallbacks = false;
    // Entries the resize adds let every layer collide; existing ones stay.
    m_LayerCollisionMatrix.ResizeWithValue(kLayerCount, kAllLayers);
}

void Physics2DSettings::CheckConsistency()
{
    Base::CheckConsistency();
    m_VelocityIterations = std::max(m_VelocityIterations, 1);
    m_PositionIterations = std::max(m_PositionIterations, 1);
    m_VelocityThreshold = ClampTunable(m_VelocityThreshold);
    m_MaxLinearCorrection = ClampTunable(m_MaxLinearCorrection);
    m_MaxAngularCorrection = ClampTunable(m_MaxAngularCorrection);
    m_MaxTranslationSpeed = ClampTunable(m_MaxTranslationSpeed);
    m_MaxRotationSpeed = ClampTunable(m_MaxRotationSpeed);
    m_MinPenetrationForPenalty = ClampTunable(m_MinPenetrationForPenalty, kMaxPolygonRadius);
    m_BaumgarteScale = ClampTunable(m_BaumgarteScale);
    m_BaumgarteTimeOfImpactScale = ClampTunable(m_BaumgarteTimeOfImpactScale);
    m_TimeToSleep = ClampTunable(m_TimeToSleep);
    m_LinearSleepTolerance = ClampTunable(m_LinearSleepTolerance);
    m_AngularSleepTolerance = ClampTunable(m_AngularSleepTolerance);
    // A file with a short matrix would leave layers without an entry to test: they collide with
    // everything. A longer one keeps its extra entries, which no test reads.
    if (m_LayerCollisionMatrix.size() < static_cast<size_t>(kLayerCount))
        m_LayerCollisionMatrix.ResizeWithValue(kLayerCount, kAllLayers);
}

bool Physics2DSettings::GetIgnoreLayerCollision(int32_t layerA, int32_t layerB) const
{
    if (static_cast<uint32_t>(layerA) < static_cast<uint32_t>(kLayerCount) && layerB >= 0 && layerB < kLayerCount)
    {
        // Only a matrix not yet brought to 32 entries can lack the row; its layer collides.
        if (static_cast<size_t>(layerA) >= m_LayerCollisionMatrix.size())
            return false;
        return (m_LayerCollisionMatrix[static_cast<size_t>(layerA)] & (1u << layerB)) == 0;
    }
    const std::string message =
        FormatString("Failed GetIgnoreLayerCollision : layer numbers must be between 0 and %d", kLayerCount - 1);
    ReportLogMessage(message.c_str(), 0, "", 0, kLogModeError, 0);
    return false;
}

void Physics2DSettings::SetLayerCollisionMask(int32_t layer, uint32_t mask)
{
    if (layer >= 0 && static_cast<size_t>(layer) < m_LayerCollisionMatrix.size())
        m_LayerCollisionMatrix[static_cast<size_t>(layer)] = mask;
}

void Physics2DSettings::ApplyGravity()
{
    b2World* world = GetPhysics2DWorld();
    if (world == nullptr)
        return;
    SetWorldGravity2D(*world, m_Gravity);
    // A sleeping body would not notice the new pull.
    if (m_Gravity.x != 0.0f || m_Gravity.y != 0.0f)
        WakeBodiesAffectedByGravity2D(*world);
}

void Physics2DSettings::ApplySolverSettings()
{
    SolverTunables2D tunables;
    tunables.polygonRadius = m_MinPenetrationForPenalty;
    tunables.velocityThreshold = m_VelocityThreshold;
    tunables.maxLinearCorrection = m_MaxLinearCorrection;
    tunables.maxAngularCorrection = m_MaxAngularCorrection * kDegreesToRadians;
    tunables.maxTranslation = m_MaxTranslationSpeed;
    tunables.maxTranslationSquared = m_MaxTranslationSpeed * m_MaxTranslationSpeed;
    tunables.maxRotation = m_MaxRotationSpeed * kDegreesToRadians;
    tunables.maxRotationSquared = tunables.maxRotation * tunables.maxRotation;
    tunables.baumgarte = m_BaumgarteScale;
    tunables.toiBaumgarte = m_BaumgarteTimeOfImpactScale;
    tunables.timeToSleep = m_TimeToSleep;
    tunables.linearSleepTolerance = m_LinearSleepTolerance;
    tunables.angularSleepTolerance = m_AngularSleepTolerance * kDegreesToRadians;
    ApplySolverTunables2D(GetPhysics2DWorld(), tunables);
}

KESTO_IMPLEMENT_OBJECT_TRANSFERS(Physics2DSettings)

Physics2DSettings* GetPhysics2DSettings()
{
    Object* settings = GetGlobalManagerIfExists(kPhysics2DSettingsSlot);
    return settings != nullptr && settings->GetClassID() == Physics2DSettings::kClassID
               ? static_cast<Physics2DSettings*>(settings)
               : nullptr;
}
