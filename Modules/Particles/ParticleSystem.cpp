#include "Modules/Particles/ParticleSystem.h"

#include "Modules/Particles/ParticleEmitter.h"
#include "Modules/Particles/ParticleSystemManager.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageDefinition.h"
#include "Runtime/Objects/MessageTables.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Camera/CameraRegistry.h"
#include "Runtime/Player/LevelLoadingHooks.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Renderers/Mesh.h"

#include <string>

ParticleSystem::ParticleSystem(MemoryLabel label, ObjectCreationMode mode)
    : Component(label, mode), m_MainState(std::make_unique<ParticleSystemMainState>()),
      m_RuntimeState(std::make_unique<ParticleSystemRuntimeState>()), m_SizeModule(std::make_unique<SizeModule>()),
      m_RotationModule(std::make_unique<RotationModule>()), m_ColorModule(std::make_unique<ColorModule>()),
      m_UVModule(std::make_unique<UVModule>()), m_VelocityModule(std::make_unique<VelocityModule>()),
      m_ForceModule(std::make_unique<ForceModule>()), m_ExternalForcesModule(std::make_unique<ExternalForcesModule>()),
      m_ClampVelocityModule(std::make_unique<ClampVelocityModule>()),
      m_SizeBySpeedModule(std::make_unique<SizeBySpeedModule>()),
      m_RotationBySpeedModule(std::make_unique<RotationBySpeedModule>()),
      m_ColorBySpeedModule(std::make_unique<ColorBySpeedModule>()),
      m_CollisionModule(std::make_unique<CollisionModule>()), m_SubModule(std::make_unique<SubModule>())
{
}

ParticleSystem::~ParticleSystem()
{
    // A system destroyed without being deactivated first must not stay listed: the manager would
    // step freed memory in the next frame.
    WaitForJobs();
    RemoveFromManager();
    FreeSubEmitterRecords();
    CollisionModule::EndUpdate(*m_RuntimeState);
    ExternalForcesModule::EndUpdate(*m_RuntimeState);
}

void ParticleSystem::RegisterClassCallbacks()
{
    ClassRegistration<ParticleSystem>::RegisterClassCallbacks(&ParticleSystem::InitializeClass, nullptr,
                                                              &ParticleSystem::CleanupClass);
}

namespace
{
// A level that becomes current simulates its first frame at once, the legacy emitters' too.
void SimulateFirstFrame()
{
    ParticleSystem::StartFrameSimulation();
    ParticleSystem::CompleteFrameSimulation();
    ParticleEmitter::StepAllLegacy();
}

// The frame's particle step, the completion before rendering, the level's first frame and the
// cameras' wait before they draw.
// A level change starts every system's ray-cast countdown over, as a new system starts it.
void RestartRaycastCountdowns()
{
    ParticleSystemManager* manager = GetParticleSystemManager();
    if (manager == nullptr)
        return;
    ParticleSystem::WaitForJobs();
    for (ParticleSystem* system : manager->activeSystems)
        system->raycastCountdown = system->raycastInterval;
}

void InstallParticleFrameHooks(bool install)
{
    CallbackArray& levelWillChange = GetLevelLoadingHooks().levelWillChange;
    levelWillChange.Unregister(&RestartRaycastCountdowns);
    if (install)
        levelWillChange.Register(&RestartRaycastCountdowns);
    PlayerLoopHooks& loop = GetPlayerLoopHooks();
    loop.particlesStartFrame = install ? &ParticleSystem::StartFrameSimulation : nullptr;
    loop.particlesCompleteFrame = install ? &ParticleSystem::CompleteFrameSimulation : nullptr;
    GetLevelLoadingHooks().simulateParticlesFirstFrame = install ? &SimulateFirstFrame : nullptr;
    GetCameraFrameHooks().waitForParticleJobs = install ? &ParticleSystem::WaitForJobs : nullptr;
}

// The shape's mesh tells its users when it changes or goes away. The job may be reading the
// tables, so it is finished first.
void RegisterShapeMeshHandlers()
{
    if (GetMessageHandlerTable() == nullptr)
        return;
    RegisterMessageHandler(
        ParticleSystem::kClassID, kOnDidModifyMesh,
        [](Object* receiver, int32_t, const MessagePayload&) {
            ParticleSystem::WaitForJobs();
            static_cast<ParticleSystem*>(receiver)->GetShapeModule().BuildMeshTables();
        },
        kOnDidModifyMesh.parameterKind);
    RegisterMessageHandler(
        ParticleSystem::kClassID, kOnDidModifyMeshDelete,
        [](Object* receiver, int32_t, const MessagePayload&) {
            ParticleSystem::WaitForJobs();
            static_cast<ParticleSystem*>(receiver)->GetShapeModule().ForgetMesh();
        },
        kOnDidModifyMeshDelete.parameterKind);
}
} // namespace

void ParticleSystem::InitializeClass()
{
    CreateParticleSystemManager();
    InstallParticleFrameHooks(true);
    RegisterShapeMeshHandlers();
}

void ParticleSystem::CleanupClass()
{
    InstallParticleFrameHooks(false);
    WaitForJobs();
    DestroyParticleSystemManager();
}

void ParticleSystem::AddToManager()
{
    ParticleSystemManager* manager = GetParticleSystemManager();
    if (m_ManagerIndex >= 0 || manager == nullptr)
        return;
    m_ManagerIndex = static_cast<int32_t>(manager->activeSystems.size());
    manager->activeSystems.push_back(this);
}

void ParticleSystem::RemoveFromManager()
{
    ParticleSystemManager* manager = GetParticleSystemManager();
    if (m_ManagerIndex < 0 || manager == nullptr)
        return;
    DynamicArray<ParticleSystem*>& systems = manager->activeSystems;
    ParticleSystem* last = systems[systems.size() - 1];
    systems[static_cast<size_t>(m_ManagerIndex)] = last;
    last->m_ManagerIndex = m_ManagerIndex;
    systems.ResizeUninitialized(systems.size() - 1);
    m_ManagerIndex = -1;
}

void ParticleSystem::Awaken(AwakeMode mode)
{
    Base::Awaken(mode);
    m_InitialModule.ResetSeed(*m_MainState);
    m_ShapeModule.Awaken(*this, *m_MainState);
    GameObject* gameObject = GetGameObject();
    if (gameObject != nullptr && gameObject->IsActiveInHierarchy() && mode != AwakeMode::ManagerFromCode)
    {
        if (Transform* transform = gameObject->GetTransform())
        {
            Vector3f position;
            Quaternionf rotation;
            transform->GetPositionAndRotation(position, rotation);
            m_RuntimeState->localToWorld.SetTR(position, rotation);
            m_RuntimeState->worldToLocal.SetTRInverse(position, rotation);
        }
        m_RuntimeState->invalidateProcedural = false;
        if (IsPlayMode() && m_MainState->playOnAwake && static_cast<int32_t>(mode) != kAwakeModeNoPlay)
            Play(true);
        if (GetParticleCount() > 0 || m_RuntimeState->playing)
            AddToManager();
    }
}

void ParticleSystem::SmartReset()
{
    Base::SmartReset();
    GameObject* gameObject = GetGameObject();
    if (gameObject == nullptr || gameObject->FindComponentDerivedFrom(kRendererClassID) != nullptr)
        return;
    std::string error;
    // The renderer's first material slot starts empty; the renderer class has no materials yet.
    if (AddComponentWithRequirements(*gameObject, kRendererClassID, nullptr, error) == nullptr)
        ReportLogMessage(error.c_str(), 0, "", 0, kLogModeLog, GetInstanceID());
}

void ParticleSystem::Deactivate(int32_t mode)
{
    Base::Deactivate(mode);
    WaitForJobs();
    m_RuntimeState->needRestart = true;
    m_RuntimeState->stopEmitting = true;
    Clear(false);
    RemoveFromManager();
}

void ParticleSystem::Play(bool withPrewarm)
{
    GameObject* gameObject = GetGameObject();
    if (gameObject == nullptr || !gameObject->IsActiveInHierarchy())
        return;
    ParticleSystemRuntimeState& state = *m_RuntimeState;
    if (state.isSubEmitter)
    {
        if (state.playing)
            return;
        state.playing = true;
        state.needRestart = true;
        AddToManager();
        return;
    }
    state.stopEmitting = false;
    state.playing = true;
    if (state.needRestart)
    {
        // A prewarmed system starts without its delay.
        if (m_MainState->prewarm)
        {
            if (withPrewarm)
                Prewarm();
        }
        else
        {
            state.delayT = m_MainState->startDelay;
        }
        state.playing = true;
        state.t = 0.0f;
        state.numLoops = 0;
        state.accumulatedDt = 0.0f;
        state.emissionState.Clear();
        state.invalidateProcedural = false;
    }
    // A hidden procedural system started by a script stays free until a camera sees it.
    if (state.culled && IsProcedural())
    {
        Cull();
        return;
    }
    AddToManager();
}

void ParticleSystem::Clear(bool updateRenderer)
{
    m_Particles.SetParticleCount(0);
    m_StagingParticles.SetParticleCount(0);
    m_RuntimeState->emissionRecords.Clear();
    if (m_RuntimeState->stopEmitting)
    {
        m_RuntimeState->playing = false;
        RemoveFromManager();
    }
    if (updateRenderer)
    {
        UpdateBounds(m_Particles);
        EndUpdate();
    }
}

bool ParticleSystem::IsAlive() const
{
    return m_RuntimeState->playing || !m_RuntimeState->needRestart || GetParticleCount() > 0;
}

void ParticleSystem::GetNumTiles(int32_t& tilesX, int32_t& tilesY) const
{
    tilesX = 1;
    tilesY = 1;
    if (m_UVModule->enabled)
    {
        tilesX = m_UVModule->tilesX;
        tilesY = m_UVModule->tilesY;
    }
}

KESTO_IMPLEMENT_OBJECT_TRANSFERS(ParticleSystem)
