// The animator's assets: avatars and controllers read and written with their name tables, the
// clip bindings built at awake, override controllers replacing clips, and the messages that make
// their users (here AnimatedProbe standing in for animators) bind again.
#include "Modules/Animator/AnimatorClasses.h"
#include "Modules/Animator/AvatarRootSearch.h"
#include "Tests/Animator/AnimatedProbe.h"
#include "Tests/Animator/ClipBindingFixtures.h"
#include "Tests/Animator/HierarchyFixture.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tools/KinetraBuilder/AvatarBuilder.h"
#include "Tools/KinetraBuilder/ControllerBuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace animatorassettests
{
using namespace clipbindingfixtures;

// The bytes up to the name table: the table of an asset written from code is its last word
// (an avatar) or its last two words (a controller, with its empty clip list after it).
std::vector<uint8_t> WithNameTable(std::vector<uint8_t> bytes, size_t trailingWords,
                                   const std::vector<std::pair<uint32_t, std::string>>& entries, bool withClipList)
{
    bytes.resize(bytes.size() - 4 * trailingWords);
    AppendWord(bytes, static_cast<uint32_t>(entries.size()));
    for (const auto& [id, name] : entries)
    {
        AppendWord(bytes, id);
        AppendAlignedString(bytes, name);
    }
    if (withClipList)
        AppendWord(bytes, 0);
    return bytes;
}

class AnimatorAssetTest : public ::testing::Test
{
protected:
    void TearDown() override { AnimatedProbe::s_AvatarMessages.clear(); }

    AnimatedProbe* Probe() { return m_Made.Make<AnimatedProbe>(); }
    AnimatorController* Controller(const kinetra::builder::ControllerDescription& description,
                                   const std::vector<AnimationClip*>& clips)
    {
        auto* controller = m_Made.Make<AnimatorController>();
        controller->SetName("Walker");
        controller->SetControllerConstant(
            kinetra::builder::BuildControllerConstant(description, controller->GetAllocator()));
        for (AnimationClip* clip : clips)
            controller->GetAnimationClips().push_back(PPtr<AnimationClip>(clip));
        return controller;
    }
    static kinetra::builder::ControllerDescription OneStateController(uint32_t clipCount)
    {
        kinetra::builder::ControllerDescription description;
        description.stateMachines.resize(1);
        description.stateMachines[0].states.resize(1);
        kinetra::builder::BlendTreeDescription tree;
        tree.nodes.resize(1);
        tree.nodes[0].clipID = 0;
        description.stateMachines[0].states[0].blendTrees.push_back(tree);
        description.layers.resize(1);
        (void)clipCount;
        return description;
    }
    AnimationClip* Clip(const char* path)
    {
        return MakeCompiledClip(m_Made, {Position(path)}, 3, {});
    }
    // The asset's bytes read into a new one of its class.
    template <class T>
    T* ReadCopy(T& asset)
    {
        T* copy = m_Made.Make<T>();
        const std::vector<uint8_t> bytes = WriteObjectBytes(asset);
        EXPECT_EQ(ReadObjectBytes(*copy, bytes), bytes.size());
        return copy;
    }

    MadeObjects m_Made;
};

TEST_F(AnimatorAssetTest, CheckConsistencyMapsEachHumanNodeToTheAvatarNodeOfItsIDOnce)
{
    kinetra::builder::AvatarDescription description;
    description.skeleton.names = {"Root", "Hips", "Spine"};
    description.skeleton.parents = {-1, 0, 1};
    description.human = true;
    description.humanDescription.skeleton.names = {"Root", "Hips", "Spine", "Tail"};
    description.humanDescription.skeleton.parents = {-1, 0, 1, 1};
    description.humanDescription.boneIndex.fill(-1);
    Avatar* avatar = m_Made.Make<Avatar>();
    kinetra::AvatarConstant* constant = kinetra::builder::BuildAvatarConstant(description, avatar->GetAllocator());
    constant->m_HumanSkeletonIndexCount = 0;
    constant->m_HumanSkeletonIndexArray.Reset();
    avatar->SetAvatarConstant(constant);
    ASSERT_TRUE(avatar->HasHumanSkeleton());

    avatar->CheckConsistency();
    ASSERT_EQ(constant->m_HumanSkeletonIndexCount, 4u);
    const int32_t* table = constant->m_HumanSkeletonIndexArray.Get();
    EXPECT_EQ(std::vector<int32_t>(table, table + 4), (std::vector<int32_t>{0, 1, 2, -1})) << "no Tail in the avatar";
    avatar->CheckConsistency();
    EXPECT_EQ(constant->m_HumanSkeletonIndexArray.Get(), table) << "a second call changes nothing";

    Avatar* generic = m_Made.Make<Avatar>();
    generic->SetAvatarConstant(kinetra::CreateAvatarConstant(generic->GetAllocator()));
    EXPECT_FALSE(generic->HasHumanSkeleton());
    generic->CheckConsistency();
    EXPECT_EQ(generic->GetAvatarConstant()->m_HumanSkeletonIndexCount, 0u);
}

TEST_F(AnimatorAssetTest, AnAvatarMadeInCodeWritesSizeZeroAFullDefaultConstantAndAnEmptyNameTable)
{
    Avatar* avatar = m_Made.Make<Avatar>();
    EXPECT_EQ(avatar->GetAvatarConstant(), nullptr);
    const std::vector<uint8_t> bytes = WriteObjectBytes(*avatar);
    ASSERT_NE(avatar->GetAvatarConstant(), nullptr) << "the written default constant stays";
    EXPECT_EQ(avatar->GetAvatarConstant()->m_RootMotionBoneIndex, -1);
    // Name "" (one word), m_AvatarSize, the constant, the table's count.
    ASSERT_GE(bytes.size(), 12u + kinetra::AvatarConstant::kMinimumStreamSize);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 4, bytes.begin() + 8), std::vector<uint8_t>(4, 0));
    EXPECT_EQ(std::vector<uint8_t>(bytes.end() - 4, bytes.end()), std::vector<uint8_t>(4, 0));
    Avatar* copy = ReadCopy(*avatar);
    ASSERT_NE(copy->GetAvatarConstant(), nullptr);
    const kinetra::Skeleton* skeleton = copy->GetAvatarConstant()->m_AvatarSkeleton.Get();
    EXPECT_TRUE(skeleton == nullptr || skeleton->m_Count == 0);
    EXPECT_EQ(WriteObjectBytes(*copy), bytes);
}

// Both assets read their names the same way: the first entry of an ID wins, and they are written
// in ascending ID order.
TEST_F(AnimatorAssetTest, NameTablesKeepTheFirstStringOfAnIDAndAnswerEmptyForUnknownIDs)
{
    const std::vector<std::pair<uint32_t, std::string>> entries{{9, "Run"}, {5, "first"}, {5, "second"}};
    Avatar* avatar = m_Made.Make<Avatar>();
    Avatar* readAvatar = m_Made.Make<Avatar>();
    const std::vector<uint8_t> avatarBytes = WithNameTable(WriteObjectBytes(*avatar), 1, entries, false);
    EXPECT_EQ(ReadObjectBytes(*readAvatar, avatarBytes), avatarBytes.size());
    EXPECT_EQ(readAvatar->GetNameTable(), (NameTable{{5, "first"}, {9, "Run"}}));

    AnimatorController* controller = m_Made.Make<AnimatorController>();
    AnimatorController* readController = m_Made.Make<AnimatorController>();
    const std::vector<uint8_t> controllerBytes = WithNameTable(WriteObjectBytes(*controller), 2, entries, true);
    EXPECT_EQ(ReadObjectBytes(*readController, controllerBytes), controllerBytes.size());
    EXPECT_EQ(readController->NameForID(5), "first");
    EXPECT_EQ(readController->NameForID(9), "Run");
    EXPECT_EQ(readController->NameForID(6), "");

    // Written back in ascending order: 5 before 9.
    const std::vector<uint8_t> written = WriteObjectBytes(*readAvatar);
    EXPECT_EQ(written, WithNameTable(WriteObjectBytes(*avatar), 1, {{5, "first"}, {9, "Run"}}, false));
}

TEST_F(AnimatorAssetTest, DestroyingAnAvatarTellsTheUserLinkedLastFirstWhileItsConstantExists)
{
    Avatar* avatar = m_Made.Make<Avatar>();
    avatar->SetAvatarConstant(kinetra::CreateAvatarConstant(avatar->GetAllocator()));
    AnimatedProbe* first = Probe();
    AnimatedProbe* second = Probe();
    first->UseAvatar(*avatar);
    second->UseAvatar(*avatar);
    avatar->Awaken(AwakeMode::LoadedOnDemand);
    ASSERT_EQ(AnimatedProbe::s_AvatarMessages.size(), 2u) << "awake tells the users too";
    AnimatedProbe::s_AvatarMessages.clear();

    m_Made.Forget(avatar);
    DeleteObject(avatar);
    ASSERT_EQ(AnimatedProbe::s_AvatarMessages.size(), 2u);
    EXPECT_EQ(AnimatedProbe::s_AvatarMessages[0].probe, second);
    EXPECT_EQ(AnimatedProbe::s_AvatarMessages[1].probe, first);
    EXPECT_TRUE(AnimatedProbe::s_AvatarMessages[0].constantAlive);
    EXPECT_TRUE(AnimatedProbe::s_AvatarMessages[1].constantAlive);
    EXPECT_FALSE(first->m_AvatarNode.IsLinked());
}

TEST_F(AnimatorAssetTest, AnAvatarConstantPointingOutsideItsArraysIsRefusedWithOneErrorNamingIt)
{
    kinetra::builder::AvatarDescription description;
    description.skeleton.names = {"Root", "Hips"};
    description.skeleton.parents = {-1, 0};
    struct Row
    {
        const char* what;
        void (*spoil)(kinetra::AvatarConstant&);
    };
    const Row rows[] = {
        {"parent", [](kinetra::AvatarConstant& c) { c.m_AvatarSkeleton.Get()->m_Node.Get()[1].m_ParentId = 2; }},
        {"axes", [](kinetra::AvatarConstant& c) { c.m_AvatarSkeleton.Get()->m_Node.Get()[1].m_AxesId = 7; }},
        {"root-motion bone", [](kinetra::AvatarConstant& c) { c.m_RootMotionBoneIndex = 2; }},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        Avatar* avatar = m_Made.Make<Avatar>();
        avatar->SetName("Knight");
        kinetra::AvatarConstant* constant = kinetra::builder::BuildAvatarConstant(description, avatar->GetAllocator());
        row.spoil(*constant);
        avatar->SetAvatarConstant(constant);
        Avatar* copy = m_Made.Make<Avatar>();
        const std::vector<uint8_t> bytes = WriteObjectBytes(*avatar);
        ConsoleCapture console;
        EXPECT_EQ(ReadObjectBytes(*copy, bytes), bytes.size());
        EXPECT_EQ(copy->GetAvatarConstant(), nullptr);
        EXPECT_NE(copy->GetHeldAvatarConstant(), nullptr) << "what was read stays";
        ASSERT_EQ(console.Prints().size(), 1u);
        EXPECT_TRUE(console.Contains("Knight"));
        // An animator of it takes its own transform as the root, as with no avatar.
        Transform* own = hierarchyfixture::MakeNamedTransform(m_Made, "Own", nullptr);
        EXPECT_EQ(&FindAvatarRootOrSelf(copy->GetAvatarConstant(), *own, true), own);
    }
}

TEST_F(AnimatorAssetTest, AStreamThatEndsEarlyKeepsWhatWasReadWithTheReadersErrorSet)
{
    Avatar* avatar = m_Made.Make<Avatar>();
    avatar->SetName("Knight");
    avatar->SetAvatarSize(64);
    std::vector<uint8_t> bytes = WriteObjectBytes(*avatar);
    bytes.resize(bytes.size() / 2);
    Avatar* copy = m_Made.Make<Avatar>();
    bytes.resize((bytes.size() + 4) & ~size_t(3));
    uint8_t* block = bytes.data();
    MemoryCacherReadBlocks cacher(&block, static_cast<int32_t>(bytes.size()), bytes.size());
    BinaryReadTransfer reader(0);
    reader.GetCache().InitRead(cacher, 0, bytes.size());
    ConsoleCapture console;
    copy->VirtualTransferRead(reader);
    EXPECT_TRUE(reader.GetCache().IsOutOfBounds());
    reader.GetCache().End();
    EXPECT_EQ(copy->GetName(), "Knight");
    EXPECT_EQ(copy->GetAvatarSize(), 64u);
    EXPECT_NE(copy->GetHeldAvatarConstant(), nullptr);
}

TEST_F(AnimatorAssetTest, AControllerReadAndAwakenedHasItsConstantAndClipBindingsOnce)
{
    AnimationClip* clip = Clip("Hips");
    AnimatorController* authored = Controller(OneStateController(1), {clip});
    authored->GetNameTable()[kinetra::builder::NameID("Base Layer")] = "Base Layer";
    AnimatorController* controller = ReadCopy(*authored);
    ASSERT_NE(controller->GetControllerConstant(), nullptr);
    EXPECT_EQ(controller->GetClipBindingSet(), nullptr) << "built at awake";
    EXPECT_EQ(controller->GetAnimationClipList(), (AnimationClipList{PPtr<AnimationClip>(clip)}));
    controller->Awaken(AwakeMode::LoadedOnDemand);
    ControllerClipBindings* bindings = controller->GetClipBindingSet();
    ASSERT_NE(bindings, nullptr);
    EXPECT_EQ(bindings->transformBindingCount, 1u);
    controller->Awaken(AwakeMode::LoadedOnDemand);
    EXPECT_EQ(controller->GetClipBindingSet(), bindings) << "a second awake changes nothing";
    EXPECT_EQ(controller->NameForID(kinetra::builder::NameID("Base Layer")), "Base Layer");
    EXPECT_EQ(controller->GetClipDependencyList().size(), 1u);

    // Read again: the same constant record is read over.
    const kinetra::ControllerConstant* constant = controller->GetHeldControllerConstant();
    const std::vector<uint8_t> bytes = WriteObjectBytes(*authored);
    EXPECT_EQ(ReadObjectBytes(*controller, bytes), bytes.size());
    EXPECT_EQ(controller->GetHeldControllerConstant(), constant);
    EXPECT_EQ(controller->GetControllerConstant()->m_LayerCount, 1u);
}

TEST_F(AnimatorAssetTest, AControllerMadeInCodeHasNothingUntilWrittenThenAnEmptyConstant)
{
    AnimatorController* controller = m_Made.Make<AnimatorController>();
    controller->Awaken(AwakeMode::LoadedOnDemand);
    EXPECT_EQ(controller->GetControllerConstant(), nullptr);
    EXPECT_EQ(controller->GetClipBindingSet(), nullptr);
    const std::vector<uint8_t> bytes = WriteObjectBytes(*controller);
    const kinetra::ControllerConstant* constant = controller->GetControllerConstant();
    ASSERT_NE(constant, nullptr);
    EXPECT_EQ(constant->m_LayerCount, 0u);
    EXPECT_EQ(constant->m_StateMachineCount, 0u);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 4, bytes.begin() + 8), std::vector<uint8_t>(4, 0)) << "size 0";
    EXPECT_EQ(std::vector<uint8_t>(bytes.end() - 8, bytes.end()), std::vector<uint8_t>(8, 0)) << "no names, no clips";
}

TEST_F(AnimatorAssetTest, AControllerFailingTheStateMachineCheckIsRefusedAndItsAnimatorsStayUnbound)
{
    kinetra::builder::ControllerDescription description = OneStateController(1);
    description.stateMachines[0].defaultState = 5;
    AnimatorController* authored = Controller(description, {Clip("Hips")});
    ConsoleCapture console;
    AnimatorController* controller = ReadCopy(*authored);
    EXPECT_EQ(controller->GetControllerConstant(), nullptr);
    ASSERT_EQ(console.Prints().size(), 1u);
    EXPECT_TRUE(console.Contains("Walker"));
    controller->Awaken(AwakeMode::LoadedOnDemand);
    EXPECT_EQ(controller->GetClipBindingSet(), nullptr);
    AnimatedProbe* animator = Probe();
    animator->BindController(*controller);
    EXPECT_FALSE(animator->IsBound());
}

TEST_F(AnimatorAssetTest, AChangedClipAndADestroyedControllerMakeTheirAnimatorsDropWhatTheyTook)
{
    AnimationClip* clip = Clip("Hips");
    AnimatorController* controller = Controller(OneStateController(1), {clip});
    controller->Awaken(AwakeMode::LoadedOnDemand);
    AnimatedProbe* animator = Probe();
    animator->BindController(*controller);
    ASSERT_TRUE(animator->IsBound());
    clip->NotifyUsers();
    EXPECT_EQ(animator->m_ControllerChanges, 1);
    EXPECT_FALSE(animator->IsBound());
    EXPECT_NE(controller->GetClipBindingSet(), nullptr) << "the controller's own bindings stay";

    animator->BindController(*controller);
    m_Made.Forget(controller);
    DeleteObject(controller);
    EXPECT_EQ(animator->m_ControllerChanges, 2);
    EXPECT_FALSE(animator->IsBound());
    EXPECT_FALSE(animator->m_ControllerNode.IsLinked());
    EXPECT_TRUE(clip->GetUserList().empty()) << "the controller's dependencies went with it";
}

class AnimatorOverrideTest : public AnimatorAssetTest
{
protected:
    void SetUp() override
    {
        m_Walk = Clip("Hips");
        m_Run = Clip("Hips/Spine");
        m_Jump = Clip("Hips/Leg");
        m_Source = Controller(OneStateController(3), {m_Walk, m_Run, m_Jump});
        m_Source->Awaken(AwakeMode::LoadedOnDemand);
        m_Override = m_Made.Make<AnimatorOverrideController>();
        m_Override->SetSourceController(PPtr<RuntimeAnimatorController>(m_Source));
    }
    AnimationClip* m_Walk = nullptr;
    AnimationClip* m_Run = nullptr;
    AnimationClip* m_Jump = nullptr;
    AnimatorController* m_Source = nullptr;
    AnimatorOverrideController* m_Override = nullptr;
};

TEST_F(AnimatorOverrideTest, TheFirstLoadedOverrideOfAClipReplacesItAndANullOneKeepsTheSourcesClip)
{
    AnimationClip* sprint = Clip("Hips");
    AnimationClip* hop = Clip("Hips");
    const PPtr<AnimationClip> unloaded(987654);
    m_Override->GetClipOverrides() = {
        {PPtr<AnimationClip>(m_Walk), PPtr<AnimationClip>()},
        {PPtr<AnimationClip>(m_Run), PPtr<AnimationClip>(sprint)},
        {PPtr<AnimationClip>(m_Run), PPtr<AnimationClip>(hop)},
        {PPtr<AnimationClip>(m_Jump), unloaded},
    };
    EXPECT_EQ(m_Override->GetAnimationClipList(),
              (AnimationClipList{PPtr<AnimationClip>(m_Walk), PPtr<AnimationClip>(sprint), PPtr<AnimationClip>(m_Jump)}));
    EXPECT_EQ(m_Override->GetLinkedClips(),
              (AnimationClipList{PPtr<AnimationClip>(m_Walk), PPtr<AnimationClip>(sprint), unloaded}));
    EXPECT_EQ(m_Override->GetControllerConstant(), m_Source->GetControllerConstant());
    ControllerClipBindings* bindings = m_Override->GetClipBindingSet();
    ASSERT_NE(bindings, nullptr);
    EXPECT_NE(bindings, m_Source->GetClipBindingSet()) << "its own set";
    EXPECT_EQ(bindings->animationSet->m_ClipCount, 3u);
    EXPECT_EQ(m_Override->GetClipBindingSet(), bindings);
    EXPECT_EQ(m_Override->GetClipDependencyList().size(), 2u) << "the unloaded override is left out";
}

TEST_F(AnimatorOverrideTest, ChangesOfItsClipsOrItsSourceMakeItsAnimatorsBindAgain)
{
    AnimationClip* sprint = Clip("Hips");
    m_Override->GetClipOverrides() = {{PPtr<AnimationClip>(m_Run), PPtr<AnimationClip>(sprint)}};
    m_Override->Awaken(AwakeMode::LoadedOnDemand);
    AnimatedProbe* animator = Probe();
    animator->BindController(*m_Override);
    ASSERT_TRUE(animator->IsBound());
    ASSERT_NE(animator->m_ClipBindings, nullptr);

    sprint->NotifyUsers();
    EXPECT_EQ(animator->m_ControllerChanges, 1);
    EXPECT_FALSE(animator->IsBound());
    animator->BindController(*m_Override);
    ASSERT_TRUE(animator->IsBound());

    // The source's clip changes: the override hears it from the clip it links to and again from
    // the source, and tells its animators each time.
    m_Walk->NotifyUsers();
    EXPECT_EQ(animator->m_ControllerChanges, 3);
    animator->BindController(*m_Override);

    // The source goes: the override has no constant any more and its animators stay unbound.
    m_Made.Forget(m_Source);
    DeleteObject(m_Source);
    EXPECT_EQ(animator->m_ControllerChanges, 4);
    animator->BindController(*m_Override);
    EXPECT_FALSE(animator->IsBound());
    EXPECT_EQ(m_Override->GetClipBindingSet(), nullptr);
    EXPECT_EQ(m_Override->NameForID(1), "");
}

TEST_F(AnimatorOverrideTest, OverridesWithoutASourceOrInACycleHaveNoConstant)
{
    AnimatorOverrideController* loose = m_Made.Make<AnimatorOverrideController>();
    EXPECT_EQ(loose->GetControllerConstant(), nullptr);
    EXPECT_EQ(loose->GetClipBindingSet(), nullptr);
    EXPECT_TRUE(loose->GetAnimationClipList().empty());
    // a plays b, b plays a.
    AnimatorOverrideController* b = m_Made.Make<AnimatorOverrideController>();
    loose->SetSourceController(PPtr<RuntimeAnimatorController>(b));
    b->SetSourceController(PPtr<RuntimeAnimatorController>(loose));
    loose->Awaken(AwakeMode::LoadedOnDemand);
    EXPECT_EQ(loose->GetControllerConstant(), nullptr);
    EXPECT_EQ(b->GetClipBindingSet(), nullptr);
    // An override naming something that is not a controller.
    loose->SetSourceController(PPtr<RuntimeAnimatorController>(m_Walk->GetInstanceID()));
    EXPECT_EQ(loose->GetControllerConstant(), nullptr);
    // An override of an override plays the innermost controller.
    b->SetSourceController(PPtr<RuntimeAnimatorController>(m_Override));
    EXPECT_EQ(b->GetControllerConstant(), m_Source->GetControllerConstant());
    // Read and written, the references and overrides come back.
    m_Override->GetClipOverrides() = {{PPtr<AnimationClip>(m_Run), PPtr<AnimationClip>(m_Walk)}};
    AnimatorOverrideController* copy = ReadCopy(*m_Override);
    EXPECT_EQ(copy->GetControllerConstant(), m_Source->GetControllerConstant());
    ASSERT_EQ(copy->GetClipOverrides().size(), 1u);
    EXPECT_EQ(copy->GetClipOverrides()[0].m_OverrideClip, PPtr<AnimationClip>(m_Walk));
}
} // namespace animatorassettests
