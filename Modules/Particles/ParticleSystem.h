#pragma once

#include "Modules/Particles/ColorModules.h"
#include "Modules/Particles/CollisionModule.h"
#include "Modules/Particles/EmissionModule.h"
#include "Modules/Particles/InitialModule.h"
#include "Modules/Particles/ParticleBuffer.h"
#include "Modules/Particles/ParticleRenderData.h"
#include "Modules/Particles/ParticleSystemMainState.h"
#include "Modules/Particles/ParticleSystemRuntimeState.h"
#include "Modules/Particles/RotationModules.h"
#include "Modules/Particles/ShapeModule.h"
#include "Modules/Particles/SizeModules.h"
#include "Modules/Particles/SubEmitterRecords.h"
#include "Modules/Particles/SubModule.h"
#include "Modules/Particles/UVModule.h"
#include "Modules/Particles/VelocityModules.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Serialize/ObjectTransfer.h"

#include <cstdint>
#include <memory>

// One particle effect: its main settings, sixteen modules, its particles and the state of its
// simulation. A playing system is listed with the particle manager, which advances it each frame.
class ParticleSystem : public Component
{
public:
    using Base = Component;
    static constexpr int32_t kClassID = 198;
    static constexpr int32_t kBaseClassID = 2;
    static constexpr const char* kClassName = "ParticleSystem";
    static constexpr bool kIsAbstract = false;
    static constexpr int32_t kRendererClassID = 199;
    // The awake mode that keeps a system from playing on awake.
    static constexpr int32_t kAwakeModeNoPlay = 16;

    ParticleSystem(MemoryLabel label, ObjectCreationMode mode);
    ~ParticleSystem() override;

    int32_t GetClassID() const override { return kClassID; }
    void Awaken(AwakeMode mode) override;
    // Added from code: the renderer comes with the system.
    void SmartReset() override;
    void Deactivate(int32_t mode) override;
    KESTO_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static void RegisterClassCallbacks();
    static void InitializeClass();
    static void CleanupClass();

    void Play(bool withPrewarm = true);
    void Clear(bool updateRenderer = true);
    bool IsAlive() const;
    void GetNumTiles(int32_t& tilesX, int32_t& tilesY) const;
    // The render copies of particles [from, to): colours and sizes, and the sheet frames when the
    // texture-sheet module is on (the array is made on first need, earlier entries zero).
    void UpdateModulesForRendering(const ParticleBuffer& particles, ParticleRenderData& renderData, size_t from,
                                   size_t to) const;

    size_t GetParticleCount() const { return m_Particles.GetParticleCount(); }
    ParticleBuffer& GetParticles() { return m_Particles; }
    ParticleBuffer& GetStagingParticles() { return m_StagingParticles; }

    // The frame: StartFrameSimulation prepares every listed system and hands them to jobs in
    // runs of about equal work (those that raycast are finished before it returns); WaitForJobs finishes the others and
    // completes every system, and may be called at any time; CompleteFrameSimulation waits,
    // delivers collision messages and drops the systems that are done. Main thread only.
    static void StartFrameSimulation();
    static void WaitForJobs();
    static void CompleteFrameSimulation();
    // Each listed system's share of the quality level's raycast budget for this frame.
    static void ShareRaycastBudget();
    static void* SimulateJob(void* system);
    // The job body of a run of systems (a ParticleSystemJobBatch): the preparation of those
    // prepared in their job unless the main thread took it, then SimulateJob for each in turn.
    static void* SimulateJobBatch(void* batch);
    bool NeedsRaycastBudget();
    // True when the system's job may run while the frame's other systems are still being prepared.
    bool CanSimulateBeforeOthersArePrepared(const DynamicArray<ParticleSystem*>& subEmitterChildren) const;
    // True when such a system's preparation reads nothing but its own state and the scene's
    // transforms and components, so that its job may prepare it.
    bool CanBePreparedInJob();
    // The frame's preparation of this system (BeginUpdate with the frame's time).
    void PrepareForFrame();
    void DeliverCollisionEvents();

    // Simulates t seconds on the main thread now (from a fresh cycle with restart) and leaves
    // the system paused there.
    void Simulate(bool restart, float t);
    void Prewarm();
    // The time a restart must simulate to stand as if `requested` seconds had passed, with the
    // emission accumulator set to match; false when nothing could be alive or float precision
    // runs out.
    bool ComputePrewarmTime(float& time, float requested);

    // The work of one system for one frame: the main-thread preparation, the simulation proper
    // (the job body, also run directly by Simulate) and the main-thread completion.
    void BeginUpdate(bool fixedTimeStep, float dt);
    void Update(ParticleBuffer& particles, bool fixedTimeStep, int64_t raycastCount, float dt,
                bool procedural = false);
    void EndUpdate();
    // EndUpdate up to the renderer's bounds: the sub-emitters' queue, this frame's records and the
    // staged particles. For a system prepared in its job (which emits into no other system), the
    // job does it; the renderer's bounds wait for the frame's completion, as the transforms may
    // move meanwhile.
    void EndUpdateOwnState();
    // Equal steps of at most kMaxStepLength, or the fixed timestep when one is asked for.
    static float GetStepLength(bool fixedTimeStep, float dt);
    void StepUpdate(ParticleBuffer& particles, size_t from, float step, bool procedural = false);
    void EmitParticles(ParticleBuffer& particles, uint64_t continuousAmount, uint64_t amount, float t, float dt,
                       float stepsRemaining);
    void StartParticles(ParticleEmissionState& emissionState, const Matrix4x4f& emissionMatrix,
                        ParticleBuffer& particles, size_t first, uint64_t continuousAmount,
                        const Vector3f& emitterVelocity, float dt, float t, float stepsRemaining);
    void UpdateParticles(ParticleBuffer& particles, size_t from, float dt);
    void UpdateModulesPreSimulation(ParticleBuffer& particles, size_t from, size_t to, float dt);
    // With the system's gravity already at hand.
    void UpdateModulesPreSimulation(ParticleBuffer& particles, size_t from, size_t to, float dt,
                                    const Vector3f& gravity);
    void UpdateModulesPostSimulation(ParticleBuffer& particles, size_t from, float dt);
    void IntegrateParticles(ParticleBuffer& particles, size_t from, float dt);
    // The death sub-emitters fire at the particle before it goes.
    void KillParticle(ParticleBuffer& particles, size_t index);
    void UpdateBounds(const ParticleBuffer& particles, bool procedural = false);
    // The box every particle of a procedural system stays in, from the closed forms.
    void GetProceduralBounds(Vector3f& minimum, Vector3f& maximum) const;
    void MergeStagingParticles();
    // Hands this frame's bounds to the renderer on the game object, with those of the child
    // systems it draws.
    void UpdateRendererBounds();

    // Sub-emitters: this frame's records of the children (their count), the trigger at one of
    // this system's particles, and the emission of a trigger into this system as a child.
    int SetupSubEmitters();
    void FreeSubEmitterRecords();
    uint64_t TriggerSubEmitter(ParticleEmissionState& emissionState, const SubEmitterEmitInfo& info,
                               const ParticleBuffer& particles, int type, int index, size_t particleIndex, float t,
                               float dt, float length);
    void EmitFromRequest(const SubEmitterEmitRequest& request, bool toStaging);
    void ProcessSubEmitterQueue();
    void StartIfNeeded();
    void GetParticleWorldPositionAndVelocity(const ParticleBuffer& particles, size_t index, Vector3f& position,
                                             Vector3f& velocity) const;
    // An upper bound of the triggers one frame of dt can make.
    int32_t EstimateSubEmitQueueSize(float dt, bool fixedTimeStep);

    // Procedural mode: the particles rebuilt each frame from the emissions alone, and the
    // culling of systems no camera sees.
    bool IsProcedural();
    bool CheckSupportsProcedural() const;
    void AddEmissionRecord(uint64_t continuousAmount, uint64_t amount, float t, float dt);
    void UpdateProcedural(ParticleBuffer& particles);
    void Cull();
    void CullIfInvisible();
    void RestoreFromCulling();

    static constexpr float kMaxStepLength = 0.03f;
    // Frames shorter than this are not simulated.
    static constexpr float kMinFrameDeltaTime = 1e-4f;

    void AddToManager();
    void RemoveFromManager();
    int32_t GetManagerIndex() const { return m_ManagerIndex; }

    // Whether this system's game object is there and active in the hierarchy.
    bool IsActiveForSimulation();

    ParticleSystemMainState& GetMainState() { return *m_MainState; }
    const ParticleSystemMainState& GetMainState() const { return *m_MainState; }
    ParticleSystemRuntimeState& GetRuntimeState() { return *m_RuntimeState; }
    const ParticleSystemRuntimeState& GetRuntimeState() const { return *m_RuntimeState; }

    InitialModule& GetInitialModule() { return m_InitialModule; }
    ShapeModule& GetShapeModule() { return m_ShapeModule; }
    EmissionModule& GetEmissionModule() { return m_EmissionModule; }
    SizeModule& GetSizeModule() { return *m_SizeModule; }
    RotationModule& GetRotationModule() { return *m_RotationModule; }
    ColorModule& GetColorModule() { return *m_ColorModule; }
    UVModule& GetUVModule() { return *m_UVModule; }
    VelocityModule& GetVelocityModule() { return *m_VelocityModule; }
    ForceModule& GetForceModule() { return *m_ForceModule; }
    ExternalForcesModule& GetExternalForcesModule() { return *m_ExternalForcesModule; }
    ClampVelocityModule& GetClampVelocityModule() { return *m_ClampVelocityModule; }
    SizeBySpeedModule& GetSizeBySpeedModule() { return *m_SizeBySpeedModule; }
    RotationBySpeedModule& GetRotationBySpeedModule() { return *m_RotationBySpeedModule; }
    ColorBySpeedModule& GetColorBySpeedModule() { return *m_ColorBySpeedModule; }
    CollisionModule& GetCollisionModule() { return *m_CollisionModule; }
    SubModule& GetSubModule() { return *m_SubModule; }

    // Scheduling fields of the frame update, written by the main thread only and only when they
    // change, on a cache line of their own: the jobs read them while they write the particles next
    // to them, and the main thread reads every system's fields while jobs run.
    alignas(64) float jobDeltaTime = 1.0f;
    int32_t lastCollisionQuality = 0;
    int32_t raycastInterval = 0;
    int32_t raycastCountdown = 0;
    int32_t raycastCount = 0;
    // Whether this frame's job was handed out while other systems were still being prepared.
    bool jobStartedDuringPreparation = false;
    // Whether the job prepares the system (BeginUpdate) before it simulates it.
    bool preparedInJob = false;
    // Where a system started during the preparation stands in the frame's job order, and its run.
    int32_t jobOrderIndex = -1;
    int32_t jobBatchIndex = -1;

private:
    // The modules in their fixed order, each checked after its transfer where it has clamps.
    template <class TransferFunction>
    void TransferModules(TransferFunction& transfer);

    alignas(64) ParticleBuffer m_Particles;
    ParticleBuffer m_StagingParticles;
    std::unique_ptr<ParticleSystemMainState> m_MainState;
    std::unique_ptr<ParticleSystemRuntimeState> m_RuntimeState;
    InitialModule m_InitialModule;
    ShapeModule m_ShapeModule;
    EmissionModule m_EmissionModule;
    std::unique_ptr<SizeModule> m_SizeModule;
    std::unique_ptr<RotationModule> m_RotationModule;
    std::unique_ptr<ColorModule> m_ColorModule;
    std::unique_ptr<UVModule> m_UVModule;
    std::unique_ptr<VelocityModule> m_VelocityModule;
    std::unique_ptr<ForceModule> m_ForceModule;
    std::unique_ptr<ExternalForcesModule> m_ExternalForcesModule;
    std::unique_ptr<ClampVelocityModule> m_ClampVelocityModule;
    std::unique_ptr<SizeBySpeedModule> m_SizeBySpeedModule;
    std::unique_ptr<RotationBySpeedModule> m_RotationBySpeedModule;
    std::unique_ptr<ColorBySpeedModule> m_ColorBySpeedModule;
    std::unique_ptr<CollisionModule> m_CollisionModule;
    std::unique_ptr<SubModule> m_SubModule;
    int32_t m_ManagerIndex = -1;
};

template <class TransferFunction>
void ParticleSystem::Transfer(TransferFunction& transfer)
{
    Base::Transfer(transfer);
    m_MainState->Transfer(transfer);
    TransferModules(transfer);
    if constexpr (TransferFunction::kIsReading)
    {
        // A system changed by loading keeps out of procedural mode until it wakes or restarts.
        m_RuntimeState->supportsProcedural = CheckSupportsProcedural();
        m_RuntimeState->invalidateProcedural = true;
    }
}

template <class TransferFunction>
void ParticleSystem::TransferModules(TransferFunction& transfer)
{
    transfer.Transfer(m_InitialModule, "InitialModule");
    m_InitialModule.CheckConsistency();
    transfer.Transfer(m_ShapeModule, "ShapeModule");
    m_ShapeModule.CheckConsistency();
    transfer.Transfer(m_EmissionModule, "EmissionModule");
    m_EmissionModule.CheckConsistency();
    transfer.Transfer(*m_SizeModule, "SizeModule");
    transfer.Transfer(*m_RotationModule, "RotationModule");
    transfer.Transfer(*m_ColorModule, "ColorModule");
    transfer.Transfer(*m_UVModule, "UVModule");
    m_UVModule->CheckConsistency();
    transfer.Transfer(*m_VelocityModule, "VelocityModule");
    transfer.Transfer(*m_ForceModule, "ForceModule");
    transfer.Transfer(*m_ExternalForcesModule, "ExternalForcesModule");
    transfer.Transfer(*m_ClampVelocityModule, "ClampVelocityModule");
    m_ClampVelocityModule->CheckConsistency();
    transfer.Transfer(*m_SizeBySpeedModule, "SizeBySpeedModule");
    m_SizeBySpeedModule->CheckConsistency();
    transfer.Transfer(*m_RotationBySpeedModule, "RotationBySpeedModule");
    m_RotationBySpeedModule->CheckConsistency();
    transfer.Transfer(*m_ColorBySpeedModule, "ColorBySpeedModule");
    m_ColorBySpeedModule->CheckConsistency();
    transfer.Transfer(*m_CollisionModule, "CollisionModule");
    m_CollisionModule->CheckConsistency();
    transfer.Transfer(*m_SubModule, "SubModule");
}
