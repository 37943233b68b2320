// With KESTO_WRITE_ANIMATOR_ASSET_SEEDS=<corpus folder> set, writes the seed inputs of the
// avatar, animator controller and override controller fuzz drivers (<folder>/avatar_read,
// animator_controller_read, animator_override_controller_read): human, root-motion and empty
// avatars, a sample controller with names and clips, refused constants and cut copies. Without
// the variable, does nothing.
#include "Modules/Animator/AnimatorClasses.h"
#include "Modules/Animator/Kinetra/ControllerConstantValidation.h"
#include "Tests/Animator/ClipBindingFixtures.h"
#include "Tools/KinetraBuilder/AvatarBuilder.h"
#include "Tools/KinetraBuilder/ControllerBuilder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace animatorassetseedwriter
{
void WriteSeed(const std::filesystem::path& folder, const char* name, const std::vector<uint8_t>& bytes,
               bool withCutCopy = false)
{
    std::filesystem::create_directories(folder);
    for (const auto& [file, length] : {std::pair{folder / name, bytes.size()},
                                       std::pair{folder / (std::string(name) + "_cut"), bytes.size() * 2 / 3}})
    {
        if (length != bytes.size() && !withCutCopy)
            continue;
        std::FILE* out = std::fopen(file.c_str(), "wb");
        ASSERT_NE(out, nullptr) << file;
        std::fwrite(bytes.data(), 1, length, out);
        std::fclose(out);
    }
}

TEST(AnimatorAssetSeeds, WrittenOnRequest)
{
    const char* folder = std::getenv("KESTO_WRITE_ANIMATOR_ASSET_SEEDS");
    if (folder == nullptr || *folder == 0)
        GTEST_SKIP() << "KESTO_WRITE_ANIMATOR_ASSET_SEEDS is not set";
    const std::filesystem::path root(folder);
    MadeObjects made;

    Avatar* human = made.Make<Avatar>();
    human->SetName("Humanoid");
    human->SetAvatarConstant(
        kinetra::builder::BuildAvatarConstant(kinetra::builder::SampleHumanoidDescription(), human->GetAllocator()));
    human->GetNameTable() = {{kinetra::builder::NameID("Hips"), "Hips"}, {kinetra::builder::NameID("Spine"), "Spine"}};
    WriteSeed(root / "avatar_read", "humanoid", WriteObjectBytes(*human), true);
    kinetra::builder::AvatarDescription generic;
    generic.skeleton.names = {"Root", "Hips", "Leg"};
    generic.skeleton.parents = {-1, 0, 1};
    generic.rootMotionBoneIndex = 1;
    Avatar* rootMotion = made.Make<Avatar>();
    rootMotion->SetAvatarConstant(kinetra::builder::BuildAvatarConstant(generic, rootMotion->GetAllocator()));
    WriteSeed(root / "avatar_read", "root_motion_bone", WriteObjectBytes(*rootMotion));
    rootMotion->GetHeldAvatarConstant()->m_AvatarSkeleton.Get()->m_Node.Get()[2].m_ParentId = 9;
    WriteSeed(root / "avatar_read", "parent_outside", WriteObjectBytes(*rootMotion));
    WriteSeed(root / "avatar_read", "empty", WriteObjectBytes(*made.Make<Avatar>()));

    AnimatorController* controller = made.Make<AnimatorController>();
    controller->SetName("Sample");
    controller->SetControllerConstant(
        kinetra::builder::BuildControllerConstant(kinetra::builder::SampleControllerDescription(3), controller->GetAllocator()));
    // As many clips as the leaves take, so the constant passes its check.
    while (controller->GetAnimationClips().size() < 64 &&
           !kinetra::FindControllerConstantFault(*controller->GetHeldControllerConstant(),
                                                 static_cast<uint32_t>(controller->GetAnimationClips().size()))
                .empty())
        controller->GetAnimationClips().push_back(
            PPtr<AnimationClip>(clipbindingfixtures::MakeCompiledClip(made, {clipbindingfixtures::Position("Hips")}, 3, {})));
    controller->GetNameTable() = {{kinetra::builder::NameID("Base Layer"), "Base Layer"}};
    WriteSeed(root / "animator_controller_read", "sample", WriteObjectBytes(*controller), true);
    controller->GetHeldControllerConstant()->m_StateMachineArray.Get()[0].Get()->m_DefaultState = 40;
    WriteSeed(root / "animator_controller_read", "default_state_outside", WriteObjectBytes(*controller));
    WriteSeed(root / "animator_controller_read", "empty", WriteObjectBytes(*made.Make<AnimatorController>()));

    AnimatorOverrideController* override = made.Make<AnimatorOverrideController>();
    override->SetSourceController(PPtr<RuntimeAnimatorController>(controller));
    override->GetClipOverrides() = {{controller->GetAnimationClips()[0], controller->GetAnimationClips()[1]},
                                    {controller->GetAnimationClips()[2], PPtr<AnimationClip>()}};
    WriteSeed(root / "animator_override_controller_read", "two_overrides", WriteObjectBytes(*override), true);
    WriteSeed(root / "animator_override_controller_read", "empty",
              WriteObjectBytes(*made.Make<AnimatorOverrideController>()));
}
} // namespace animatorassetseedwriter
