#pragma once
// The animators the player's frame updates: the enabled animators of active game objects with a
// controller, those that animate with physics inside each fixed step, all others once a frame.
// Each update runs in two passes (the machines step, the clips are mixed and the root moves;
// then the pose is written), their per-animator work split into phases whose jobs take runs of
// the animators.

#include "Runtime/Foundation/Utilities/DynamicArray.h"

#include <cstddef>

class Animator;
class JobScheduler;

// A run of a phase's animators that one job takes.
struct AnimatorRunJob
{
    Animator* const* first = nullptr;
    size_t count = 0;
};

class AnimatorManager
{
public:
    // Physics-mode animators in the fixed step, with the fixed timestep.
    void FixedUpdateFirstPass();
    void FixedUpdateSecondPass();
    // All others after the behaviours' Update and after the legacy animation.
    void UpdateFirstPass();
    void UpdateSecondPass();

    // The physics list for update mode 1, the normal list otherwise.
    void AddAnimator(Animator& animator);
    void RemoveAnimator(Animator& animator);

    const DynamicArray<Animator*>& GetNormalList() const { return m_NormalList; }
    const DynamicArray<Animator*>& GetPhysicsList() const { return m_PhysicsList; }

    // Time moves for the normal list: a positive delta, or a real-time delta while paused.
    static bool IsTimeAdvancing();

    // The gather lists of an update, kept between updates so that a frame allocates nothing once
    // they have grown; an update started inside another (a newly visible animator) makes its own.
    struct PassLists
    {
        DynamicArray<Animator*> listed{kMemTempAlloc};
        DynamicArray<Animator*> bound{kMemTempAlloc};
        DynamicArray<Animator*> visible{kMemTempAlloc};
        DynamicArray<Animator*> human{kMemTempAlloc};
        // Those neither human nor with a transform hierarchy, whose skeleton pose a job makes.
        DynamicArray<Animator*> posed{kMemTempAlloc};
        DynamicArray<AnimatorRunJob> runs{kMemTempAlloc};
        bool inUse = false;
    };
    PassLists& GetPassLists() { return m_PassLists; }

    // Null: the engine's scheduler (the phases run on the main thread when there is none).
    // Tests and benchmarks set one of their own to compare worker counts.
    JobScheduler* jobScheduler = nullptr;
    // Told on the thread of each animator's job step, before it runs; for tests.
    void (*jobObserver)(Animator& animator) = nullptr;

private:
    DynamicArray<Animator*> m_NormalList{kMemDynamicArray};
    DynamicArray<Animator*> m_PhysicsList{kMemDynamicArray};
    PassLists m_PassLists;
};

// The two passes over a set of animators; unscaled-time animators take unscaledDeltaTime.
void UpdateAnimatorList(Animator* const* animators, size_t count, bool passOne, bool passTwo, float deltaTime,
                        float unscaledDeltaTime);

// Created by the animator's class start-up, which also sets the player loop's animator hooks.
void CreateAnimatorManager();
void DestroyAnimatorManager();
AnimatorManager* GetAnimatorManager();
