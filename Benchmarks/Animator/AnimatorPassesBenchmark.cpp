// Both passes of a frame over 1,000 animators, each playing a two-state controller whose clips
// animate 10 curves (two positions and a rotation below the animator): the manager's update
// with the job scheduler's workers (passes_workers_ms) and with every job on the main thread
// (passes_inline_ms) against the same steps called back to back (back_to_back_ms), with the
// allocations both passes make counted once the manager's lists have grown. The targets: no
// allocations; inline_vs_back_to_back at most 1.3; workers_vs_inline below 1 with workers.
#include "Modules/Animation/AnimationPathHash.h"
#include "Modules/Animator/AnimatorClasses.h"
#include "Runtime/Engine/EngineRegistration.h"
#include "Runtime/Foundation/Jobs/JobScheduler.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageTables.h"
#include "Runtime/Objects/Transform.h"
#include "Tests/Animator/HierarchyFixture.h"
#include "Tools/KinetraBuilder/ClipBuilder.h"
#include "Tools/KinetraBuilder/ControllerBuilder.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

namespace
{
constexpr int kAnimators = 1000;
constexpr float kStep = 1.0f / 60.0f;
uint64_t s_Allocations = 0;

void CountAllocation(size_t, MemoryLabel)
{
    ++s_Allocations;
}

double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void EnsureEngine()
{
    static bool started = false;
    if (started)
        return;
    RegisterAllClasses();
    ClassRegistry::Initialize();
    CreateMessageTables();
    InitializeManagerClassIDs();
    ClassRegistry::RunInitializeClassCallbacks();
    BuildMessageTables();
    started = true;
}

AnimationClip* MakeClip(MadeObjects& made, float phase)
{
    kinetra::builder::ClipDescription curves;
    curves.loopTime = true;
    curves.denseCurves.resize(10);
    for (int f = 0; f <= 30; ++f)
    {
        const float t = phase + static_cast<float>(f) / 30.0f;
        for (int c = 0; c < 6; ++c)
            curves.denseCurves[static_cast<size_t>(c)].push_back(std::sin(t + 0.3f * static_cast<float>(c)));
        const float half = 0.5f * t;
        const float rotation[4] = {0.0f, std::sin(half), 0.0f, std::cos(half)};
        for (int c = 0; c < 4; ++c)
            curves.denseCurves[static_cast<size_t>(6 + c)].push_back(rotation[c]);
    }
    AnimationClip* clip = made.Make<AnimationClip>();
    clip->SetAnimationType(AnimationClip::kGeneric);
    clip->SetMuscleClip(kinetra::builder::BuildClipMuscleConstant(curves, clip->GetAllocator()), 8192);
    for (const auto& [path, attribute] : {std::pair{"A", 1u}, std::pair{"B", 1u}, std::pair{"A", 2u}})
        clip->GetBindingConstant().genericBindings.push_back(
            GenericBinding{ComputeCrc32(path), attribute, PPtr<Object>(), Transform::kClassID, 0, 0});
    return clip;
}

struct Crowd
{
    MadeObjects made;
    std::vector<Animator*> animators;

    Crowd()
    {
        EnsureEngine();
        using namespace kinetra::builder;
        ControllerDescription description;
        description.parameters = {{NameID("Go"), kinetra::kTriggerType, 0.0f, 0, false}};
        description.layers.resize(1);
        description.stateMachines.resize(1);
        for (const char* name : {"Idle", "Run"})
        {
            StateDescription state;
            state.nameID = NameID(name);
            BlendTreeDescription tree;
            tree.nodes.resize(1);
            tree.nodes[0].clipID = NameID(name);
            state.blendTrees.push_back(tree);
            description.stateMachines[0].states.push_back(state);
        }
        TransitionDescription go;
        go.destinationState = 1;
        go.conditions.push_back({kinetra::kConditionIf, NameID("Go"), 0.0f, 0.0f});
        description.stateMachines[0].states[0].transitions.push_back(go);
        AnimatorController* controller = made.Make<AnimatorController>();
        controller->SetControllerConstant(BuildControllerConstant(description, controller->GetAllocator()));
        controller->GetAnimationClips() = {PPtr<AnimationClip>(MakeClip(made, 0.0f)),
                                           PPtr<AnimationClip>(MakeClip(made, 1.0f))};
        controller->Awaken(AwakeMode::LoadedOnDemand);
        for (int i = 0; i < kAnimators; ++i)
        {
            Transform* root = hierarchyfixture::MakeNamedTransform(made, "Root", nullptr);
            Transform* a = hierarchyfixture::MakeNamedTransform(made, "A", root);
            Transform* b = hierarchyfixture::MakeNamedTransform(made, "B", root);
            for (Transform* transform : {root, a, b})
                transform->GetGameObject()->SetActive(true);
            Animator* animator = made.Make<Animator>();
            animator->Reset();
            animator->SetController(PPtr<RuntimeAnimatorController>(controller));
            root->GetGameObject()->AddComponentEntry(animator);
            animator->Awaken(AwakeMode::LoadedOnDemand);
            // Half of them run.
            if (i % 2 == 0)
                animator->SetTrigger(NameID("Go"));
            animators.push_back(animator);
        }
    }

    void Passes() { UpdateAnimatorList(animators.data(), animators.size(), true, true, kStep, kStep); }

    void BackToBack()
    {
        for (Animator* animator : animators)
            animator->GetRuntime()->input->m_DeltaTime = kStep;
        for (Animator* animator : animators)
            animator->PassOneJob();
        for (Animator* animator : animators)
            animator->FireEvents();
        for (Animator* animator : animators)
            animator->ApplyRootMotion();
        for (Animator* animator : animators)
            animator->SetPassTwoRequests(false, true);
        for (Animator* animator : animators)
            animator->WriteOutputJob();
        for (Animator* animator : animators)
            animator->MainThreadWrite(kStep);
    }
};

template <class Work>
double BestOf(int runs, Work&& work)
{
    double best = 1e30;
    for (int i = 0; i < runs; ++i)
    {
        const auto start = std::chrono::steady_clock::now();
        work();
        best = std::min(best, Seconds(start));
    }
    return best;
}

void BM_AnimatorPasses(benchmark::State& state)
{
    Crowd crowd;
    crowd.Passes();
    double workers = 0.0, inline_ = 0.0, backToBack = 0.0;
    int32_t workerCount = 0;
    for (auto _ : state)
    {
        CreateJobScheduler();
        workerCount = GetJobScheduler() != nullptr ? GetJobScheduler()->GetWorkerCount() : 0;
        crowd.Passes();
        workers = BestOf(5, [&] { crowd.Passes(); });
        s_Allocations = 0;
        SetAllocationObserver(&CountAllocation);
        crowd.Passes();
        SetAllocationObserver(nullptr);
        DestroyJobScheduler();
        inline_ = BestOf(5, [&] { crowd.Passes(); });
        backToBack = BestOf(5, [&] { crowd.BackToBack(); });
    }
    state.counters["workers"] = workerCount;
    state.counters["allocations"] = static_cast<double>(s_Allocations);
    state.counters["passes_workers_ms"] = workers * 1e3;
    state.counters["passes_inline_ms"] = inline_ * 1e3;
    state.counters["back_to_back_ms"] = backToBack * 1e3;
    state.counters["inline_vs_back_to_back"] = inline_ / backToBack;
    state.counters["workers_vs_inline"] = workers / inline_;
}
} // namespace

BENCHMARK(BM_AnimatorPasses)->Iterations(1)->Unit(benchmark::kMillisecond);
