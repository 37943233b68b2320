#pragma once

#include "Runtime/Foundation/Utilities/DynamicArray.h"

#include <atomic>
#include <cstdint>

class JobScheduler;
class ParticleSystem;

// A run of this frame's systems that one job simulates one after the other.
struct ParticleSystemJobBatch
{
    ParticleSystem* const* systems = nullptr;
    int32_t count = 0;
    // Who prepares the run's systems that are prepared in their job: kToPrepare until the job or
    // the main thread claims it (kPreparing), kPrepared once done (at once for a run without any).
    // Read and written through std::atomic_ref.
    int32_t preparation = kPrepared;
    // Set once the run's systems are simulated (std::atomic_ref as well).
    int32_t simulated = 0;

    static constexpr int32_t kToPrepare = 0;
    static constexpr int32_t kPreparing = 1;
    static constexpr int32_t kPrepared = 2;
};

// The systems simulated each frame, appended at the end; a removal moves the last one into the
// freed slot.
struct ParticleSystemManager
{
    static constexpr size_t kInitialCapacity = 32;

    DynamicArray<ParticleSystem*> activeSystems;
    // The frame's systems as its jobs take them (those started during the preparation, then those
    // that raycast, then the rest) and the jobs' runs of them; kept between frames so that a frame
    // allocates nothing once the list stops growing.
    DynamicArray<ParticleSystem*> jobOrder;
    DynamicArray<ParticleSystemJobBatch> jobBatches;
    // The systems this frame's sub-emitting systems emit into.
    DynamicArray<ParticleSystem*> subEmitterChildren;
    // The runs of jobBatches handed out during the preparation, then those that go to
    // raycastJobGroup.
    int32_t preparationBatchCount = 0;
    // The systems of those runs, at the start of jobOrder.
    int32_t preparationSystemCount = 0;
    // Those runs as jobs read them (jobBatches' storage, which stays put through the frame), how
    // many of them are handed out so far, and the next one that a job which has prepared its own
    // run looks at to prepare as well: the frame start waits until all of them are prepared.
    ParticleSystemJobBatch* preparationRuns = nullptr;
    alignas(64) std::atomic<int32_t> publishedPreparationRuns{0};
    std::atomic<int32_t> nextPreparationToHelp{0};
    int32_t raycastBatchCount = 0;
    int32_t raycastJobGroup = 0;
    int32_t otherJobGroup = 0;
    bool jobsRunning = false;
    // Null: the engine's scheduler (the frame simulates on the main thread when there is none).
    // Benchmarks set one of their own to compare worker counts.
    JobScheduler* jobScheduler = nullptr;
    // Told on the thread of each system's job, before it simulates; for tests.
    void (*jobObserver)(ParticleSystem& system) = nullptr;
};

// Made when the class starts up and gone at its clean-up; null outside that span.
void CreateParticleSystemManager();
void DestroyParticleSystemManager();
ParticleSystemManager* GetParticleSystemManager();
