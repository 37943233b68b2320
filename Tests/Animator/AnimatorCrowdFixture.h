#pragma once
// A crowd of animators made in code: each on a root with children "A" and "B", all playing one
// two-state controller ("Idle", and "Run" after the trigger "Go") whose looping clips move both
// children and turn "A" (ten dense curves: two positions and a rotation).
#include "Modules/Animation/AnimationPathHash.h"
#include "Modules/Animator/AnimatorClasses.h"
#include "Tests/Animator/HierarchyFixture.h"
#include "Tools/KinetraBuilder/ClipBuilder.h"
#include "Tools/KinetraBuilder/ControllerBuilder.h"

#include <cmath>
#include <utility>
#include <vector>

namespace animatorcrowdfixture
{
inline AnimationClip* MakeWaveClip(MadeObjects& made, float phase)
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

struct AnimatorCrowd
{
    MadeObjects made;
    std::vector<Animator*> animators;

    // Every second animator has "Go" set.
    explicit AnimatorCrowd(int count)
    {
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
        go.duration = 0.25f;
        go.conditions.push_back({kinetra::kConditionIf, NameID("Go"), 0.0f, 0.0f});
        description.stateMachines[0].states[0].transitions.push_back(go);
        AnimatorController* controller = made.Make<AnimatorController>();
        controller->SetControllerConstant(BuildControllerConstant(description, controller->GetAllocator()));
        controller->GetAnimationClips() = {PPtr<AnimationClip>(MakeWaveClip(made, 0.0f)),
                                           PPtr<AnimationClip>(MakeWaveClip(made, 1.0f))};
        controller->Awaken(AwakeMode::LoadedOnDemand);
        for (int i = 0; i < count; ++i)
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
            if (i % 2 == 0)
                animator->SetTrigger(NameID("Go"));
            animators.push_back(animator);
        }
    }

    void Update(float deltaTime)
    {
        UpdateAnimatorList(animators.data(), animators.size(), true, true, deltaTime, deltaTime);
    }
};
} // namespace animatorcrowdfixture
